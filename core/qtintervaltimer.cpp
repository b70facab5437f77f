#include "core/qtintervaltimer.h"

QtIntervalTimer::QtIntervalTimer(std::function<void()> ontimeout) {
    QObject::connect(&m_timer, &QTimer::timeout, std::move(ontimeout));
}

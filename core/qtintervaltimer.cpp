// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/qtintervaltimer.h"

QtIntervalTimer::QtIntervalTimer(std::function<void()> onTimeout) {
    QObject::connect(&m_timer, &QTimer::timeout, std::move(onTimeout));
}

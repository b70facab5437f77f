// SPDX-License-Identifier: GPL-3.0-or-later

#include "scheduler/wallclockwakeup.h"

#include "core/daycount.h"
#include "platform/wallclocktimer.h"

#include <QSocketNotifier>
#include <QTimer>

namespace {
// When the instant worked out has already come and yet the clock does not
// show the moment (a zone changed under it), the next look is this far on.
constexpr qint64 kRetryMs = 1000;
} // namespace

WallClockWakeUp::WallClockWakeUp(platform::WallClockTimer& timer, platform::DBusConnection* systemBus, QObject* parent)
    : QObject(parent), m_timer(timer) {
    m_timer.setHandler([this](platform::WallClockTimer::Event) { wake(); });
    const int fd = m_timer.pollDescriptor();
    if (fd >= 0) {
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { m_timer.processPending(); });
    }
    // The watch calls back from within the bus's processing; the look at
    // the clock waits for the event loop.
    m_resumeWatch = platform::watchResume(systemBus, [this] { QTimer::singleShot(0, this, &WallClockWakeUp::wake); });
}

WallClockWakeUp::~WallClockWakeUp() {
    m_timer.setHandler({});
}

void WallClockWakeUp::arm(double moment) {
    const qint64 now = m_timer.nowMs();
    qint64 at = firstInstantAt(moment, now);
    if (m_active && at <= now && m_instant <= now)
        at = now + kRetryMs;
    m_active = true;
    m_instant = at;
    m_timer.arm(at);
}

void WallClockWakeUp::stop() {
    m_active = false;
    m_timer.disarm();
}

void WallClockWakeUp::wake() {
    if (m_active && m_wake)
        m_wake();
}

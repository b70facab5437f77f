// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scheduler/wakeuptimer.h"

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace platform {
class DBusConnection;
class ResumeWatch;
class WallClockTimer;
} // namespace platform

// The scheduler's wake-up on the system's wall-clock timer: the local moment
// turned into the instant the clock will show it (across a change of
// daylight saving time as a clock looked at every second would see it),
// the timer's descriptor watched by the event loop, and the return from
// sleep (logind on `systemBus`, when given) taken as a reason to look again.
class WallClockWakeUp : public QObject, public WakeUpTimer {
    Q_OBJECT
public:
    WallClockWakeUp(platform::WallClockTimer& timer, platform::DBusConnection* systemBus, QObject* parent = nullptr);
    ~WallClockWakeUp() override;

    void setHandler(std::function<void()> wake) override { m_wake = std::move(wake); }
    void arm(double moment) override;
    void stop() override;
    bool isActive() const override { return m_active; }

private:
    void wake();

    platform::WallClockTimer& m_timer;
    QSocketNotifier* m_notifier = nullptr;
    std::unique_ptr<platform::ResumeWatch> m_resumeWatch;
    std::function<void()> m_wake;
    bool m_active = false;
    qint64 m_instant = 0; // the instant the timer was last armed for (ms since the epoch)
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scheduler/idlewait.h"
#include "scheduler/triggerwait.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class Balloons;
class Clock;
class QSocketNotifier;
namespace platform {
class Battery;
class DBusConnection;
class ProcessEndWatch;
class UserIdleWatch;
} // namespace platform

// The waits for the system's events, each on what the system tells without
// polling: the user away on the display server's (or the session's) idle
// alarm, a process's end on its pidfd, the battery on UPower's change
// signals. Only the network has no such event: its counters are read while
// the wait lasts, once every five seconds at most.
class TriggerWaiter : public QObject, public TriggerWait {
    Q_OBJECT
public:
    struct Services {
        std::function<std::unique_ptr<platform::UserIdleWatch>()> idleWatch;
        std::function<std::unique_ptr<platform::Battery>()> battery;
        // The kernel's network counters (/proc/net/dev).
        QString networkFile = QStringLiteral("/proc/net/dev");
        int networkSampleMs = kNetworkSampleMs;
    };
    // The shortest time between two readings of the network counters.
    static constexpr int kNetworkSampleMs = 5000;

    // The services of the system: the idle alarm of the display or logind's
    // hint on `systemBus`, UPower on it; `ZOL_NET_DEV`, when set, names
    // another counters file (a test's).
    static Services systemServices(platform::DBusConnection* systemBus);

    TriggerWaiter(IdleTaskOwner& owner, Balloons& balloons, const Clock& clock, Services services,
                  QObject* parent = nullptr);
    ~TriggerWaiter() override;

    void startTriggerWait() override;
    void stopTriggerWait() override;
    QString waitNote() const override { return m_note; }

    // How many times the network counters were read in this wait.
    int networkSamples() const { return m_networkSamples; }

private:
    void startUserAway();
    void startProcessEnd();
    void startBatteryLow();
    void startNetworkQuiet();
    void lookAtBattery();
    void sampleNetwork();
    void setNote(const QString& note);
    // The event came: the balloon, then the task.
    void reached(const QString& what);

    IdleTaskOwner& m_owner;
    Balloons& m_balloons;
    const Clock& m_clock;
    Services m_services;
    bool m_waiting = false;
    QString m_note;

    std::unique_ptr<platform::UserIdleWatch> m_idle;
    std::unique_ptr<platform::ProcessEndWatch> m_process;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<platform::Battery> m_battery;

    QTimer m_processTimer; // where the system gives no pidfd
    QTimer m_networkTimer;
    QElapsedTimer m_networkClock;
    std::uint64_t m_lastBytes = 0;
    qint64 m_lastSampleMs = -1;
    qint64 m_quietSinceMs = 0;
    int m_networkSamples = 0;
};

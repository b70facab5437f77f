// SPDX-License-Identifier: GPL-3.0-or-later

#include "scheduler/triggerwaiter.h"

#include "core/balloons.h"
#include "core/clock.h"
#include "core/logcategories.h"
#include "platform/battery.h"
#include "platform/networkcounters.h"
#include "platform/processwatch.h"
#include "platform/useridle.h"
#include "scheduler/scheduler.h"
#include "scheduler/tasktrigger.h"

#include <QSocketNotifier>

TriggerWaiter::Services TriggerWaiter::systemServices(platform::DBusConnection* systemBus) {
    Services services;
    services.idleWatch = [systemBus] { return platform::makeUserIdleWatch(systemBus); };
    services.battery = [systemBus] { return platform::makeBattery(systemBus); };
    if (const QString file = qEnvironmentVariable("ZOL_NET_DEV"); !file.isEmpty())
        services.networkFile = file;
    return services;
}

TriggerWaiter::TriggerWaiter(IdleTaskOwner& owner, Balloons& balloons, const Clock& clock, Services services,
                             QObject* parent)
    : QObject(parent), m_owner(owner), m_balloons(balloons), m_clock(clock), m_services(std::move(services)) {
    m_networkTimer.setInterval(std::max(m_services.networkSampleMs, 1));
    m_processTimer.setInterval(kNetworkSampleMs);
    connect(&m_networkTimer, &QTimer::timeout, this, &TriggerWaiter::sampleNetwork);
}

TriggerWaiter::~TriggerWaiter() {
    stopTriggerWait();
}

void TriggerWaiter::startTriggerWait() {
    stopTriggerWait();
    m_waiting = true;
    switch (taskTrigger(m_owner.scheduledTask())) {
    case TaskTrigger::UserAway:
        startUserAway();
        break;
    case TaskTrigger::ProcessEnd:
        startProcessEnd();
        break;
    case TaskTrigger::BatteryLow:
        startBatteryLow();
        break;
    case TaskTrigger::NetworkQuiet:
        startNetworkQuiet();
        break;
    default:
        break;
    }
}

void TriggerWaiter::stopTriggerWait() {
    m_waiting = false;
    m_notifier.reset();
    if (m_idle)
        m_idle->stop();
    m_idle.reset();
    m_process.reset();
    m_processTimer.stop();
    m_battery.reset();
    m_networkTimer.stop();
    m_note.clear();
}

void TriggerWaiter::setNote(const QString& note) {
    if (note == m_note)
        return;
    m_note = note;
    noteChanged();
}

void TriggerWaiter::reached(const QString& what) {
    if (!m_waiting)
        return;
    stopTriggerWait();
    const ScheduledTask& task = m_owner.scheduledTask();
    if (!task.enabled)
        return;
    qCDebug(lcScheduler, "task \"%s\" released: %s", qUtf8Printable(task.command), qUtf8Printable(what));
    m_balloons.showBalloon(tr("ZOL Timer execution (%1).").arg(what), executionBalloonText(task, m_clock.now()), 3000,
                           BalloonKind::TaskReleased);
    m_owner.processScheduledExecution();
}

void TriggerWaiter::startUserAway() {
    const ScheduledTask& task = m_owner.scheduledTask();
    m_idle = m_services.idleWatch ? m_services.idleWatch() : nullptr;
    const std::int64_t idleMs = std::int64_t(task.waitaway) * 1000;
    if (!m_idle || !m_idle->start(idleMs, [this] {
            // Called from processPending() or the bus's processing.
            QTimer::singleShot(0, this, [this] { reached(tr("the user is away")); });
        })) {
        m_idle.reset();
        setNote(tr("this desktop does not tell how long the user has been away"));
        return;
    }
    qCDebug(lcScheduler, "waiting for %lld ms without input (%s)", static_cast<long long>(idleMs),
            m_idle->source().c_str());
    if (const int fd = m_idle->pollDescriptor(); fd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
            if (m_idle)
                m_idle->processPending();
        });
    }
}

void TriggerWaiter::startProcessEnd() {
    const ScheduledTask& task = m_owner.scheduledTask();
    m_process = platform::watchProcessEnd(task.waitpid, task.waitstart.toStdString());
    const QString what = tr("'%1' (pid %2) ended").arg(task.waitprocess).arg(task.waitpid);
    if (m_process->ended()) {
        // Gone before the moment came: that counts as ended. Not from within
        // the engine's due check.
        QTimer::singleShot(0, this, [this, what] { reached(what); });
        return;
    }
    if (m_process->pollDescriptor() < 0) {
        // No pidfd on this system: a look every few seconds instead.
        m_processTimer.start();
        connect(
            &m_processTimer, &QTimer::timeout, this,
            [this, what] {
                if (m_process && m_process->ended())
                    reached(what);
            },
            Qt::UniqueConnection);
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_process->pollDescriptor(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this, what] {
        if (m_process && m_process->ended())
            reached(what);
    });
}

void TriggerWaiter::startBatteryLow() {
    m_battery = m_services.battery ? m_services.battery() : nullptr;
    if (!m_battery) {
        setNote(tr("there is no power service"));
        return;
    }
    // The handler runs inside the bus's processing: the read waits for the loop.
    m_battery->setChangedHandler([this] { QTimer::singleShot(0, this, &TriggerWaiter::lookAtBattery); });
    QTimer::singleShot(0, this, &TriggerWaiter::lookAtBattery);
}

// The battery counts on battery power only: on mains it charges, and the
// task waits, saying so.
void TriggerWaiter::lookAtBattery() {
    if (!m_battery)
        return;
    platform::PowerStatus status;
    m_battery->read(status);
    using platform::PowerStatus;
    const bool noBattery =
        (status.batteryFlag != PowerStatus::kUnknown && (status.batteryFlag & PowerStatus::kFlagNoBattery)) ||
        status.batteryLifePercent == PowerStatus::kUnknown;
    const bool onMains = status.acLineStatus == PowerStatus::kOnMains;
    // Everything unknown: no power service answers (UPower absent).
    if (status == PowerStatus::unknown()) {
        setNote(tr("there is no power service"));
        return;
    }
    if (noBattery) {
        setNote(onMains ? tr("no battery, on mains power") : tr("there is no battery"));
        return;
    }
    if (onMains) {
        setNote(tr("on mains power, the battery at %1 %").arg(status.batteryLifePercent));
        return;
    }
    const int level = m_owner.scheduledTask().waitbattery;
    if (status.batteryLifePercent <= level) {
        reached(tr("battery at %1 %").arg(status.batteryLifePercent));
        return;
    }
    setNote(tr("the battery at %1 %").arg(status.batteryLifePercent));
}

void TriggerWaiter::startNetworkQuiet() {
    m_networkSamples = 0;
    m_lastSampleMs = -1;
    m_networkClock.start();
    sampleNetwork();
    m_networkTimer.start();
}

// Quiet means each interval between two readings stayed below the rate,
// for the whole quiet time: one burst starts the time anew.
void TriggerWaiter::sampleNetwork() {
    if (!m_waiting)
        return;
    ++m_networkSamples;
    const std::optional<std::uint64_t> bytes = platform::networkBytes(m_services.networkFile.toStdString());
    const qint64 now = m_networkClock.elapsed();
    if (!bytes) {
        setNote(tr("the network counters cannot be read"));
        m_lastSampleMs = -1;
        return;
    }
    const ScheduledTask& task = m_owner.scheduledTask();
    if (m_lastSampleMs < 0 || *bytes < m_lastBytes) {
        // The first reading, or counters that went back (an interface gone).
        m_quietSinceMs = now;
    } else {
        const qint64 spanMs = std::max<qint64>(now - m_lastSampleMs, 1);
        const double rate = double(*bytes - m_lastBytes) * 1000.0 / double(spanMs);
        if (rate >= double(task.waitkibps) * 1024.0)
            m_quietSinceMs = now;
        setNote({});
    }
    m_lastBytes = *bytes;
    m_lastSampleMs = now;
    if (now - m_quietSinceMs >= qint64(task.waitquiet) * 1000)
        reached(tr("the network is quiet"));
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/traycontrol.h"

#include "core/clock.h"
#include "core/settings.h"
#include "power/batterymonitor.h"
#include "power/powercommands.h"
#include "power/powerplans.h"
#include "scheduler/scheduler.h"

#include <QDateTime>
#include <QProcess>

#include <algorithm>

TrayControl::TrayControl(const Parts& parts, QObject* parent) : ProgramControl(parent), m_parts(parts) {
    Scheduler* scheduler = &m_parts.scheduler;
    for (auto signal :
         {&Scheduler::taskArmed, &Scheduler::taskCleared, &Scheduler::idleWaitStarted, &Scheduler::confirmingChanged})
        connect(scheduler, signal, this, &TrayControl::refreshTask);
    connect(&m_parts.battery, &BatteryMonitor::powerStatusChanged, this, &TrayControl::refreshBattery);
    connect(&m_parts.plans, &PowerPlans::profilesChanged, this, &TrayControl::refreshActivePlan);
    refreshTask();
    refreshBattery();
    refreshPlans();
}

TrayControl::~TrayControl() = default;

void TrayControl::refreshTask() {
    if (m_replacing)
        return;
    const ScheduledTask& record = m_parts.scheduler.scheduledTask();
    TaskSnapshot now;
    if (record.enabled)
        now.state = m_parts.scheduler.execTimerRunning() ? TaskState::Armed : TaskState::Waiting;
    else if (m_parts.scheduler.confirming())
        now.state = TaskState::Confirming;
    if (now.state != TaskState::None) {
        now.command = record.command;
        now.dayCount = record.datetime;
        now.moment = dayCountEpochSecs(record.datetime);
    }
    if (now == m_task)
        return;
    m_task = now;
    emit taskChanged();
}

void TrayControl::refreshBattery() {
    const BatterySnapshot now = batterySnapshot(m_parts.battery.powerStatus());
    if (now == m_battery)
        return;
    m_battery = now;
    emit batteryChanged();
}

void TrayControl::refreshPlans() {
    QStringList now;
    if (!m_parts.params.pp_disable)
        for (int slot = 0; slot < 3; ++slot)
            now.append(PowerPlans::planName(m_parts.params, slot));
    if (now != m_plans) {
        m_plans = now;
        emit plansChanged();
    }
    refreshActivePlan();
}

// The first favourite that checkActivePowerPlan marks.
void TrayControl::refreshActivePlan() {
    QString now;
    const QString& active = m_parts.plans.activeProfile();
    if (!m_parts.params.pp_disable && !active.isEmpty())
        for (int slot = 0; slot < 3 && now.isEmpty(); ++slot) {
            const QString id = PowerPlans::planId(m_parts.params, slot);
            if (!id.isEmpty() && active.contains(id, Qt::CaseSensitive))
                now = PowerPlans::planName(m_parts.params, slot);
        }
    if (now == m_activePlan)
        return;
    m_activePlan = now;
    emit activePlanChanged();
}

void TrayControl::setCpuLoad(std::optional<int> load) {
    const std::optional<double> now = load ? std::optional<double>(*load) : std::nullopt;
    if (now == m_cpuLoad)
        return;
    m_cpuLoad = now;
    emit cpuLoadChanged();
}

bool TrayControl::run(const QString& verb) {
    for (const PowerCommand& command : powerCommands())
        if (verb == QLatin1String(command.verb)) {
            command.run(m_parts.actions);
            return true;
        }
    return false;
}

// The verb's process, as the timer starts it, waited for without holding up
// the program: it ends with status 1 and says why on standard error when
// the system refused.
void TrayControl::runAndReport(const QString& verb, RunReport done) {
    const auto& commands = powerCommands();
    if (std::none_of(commands.begin(), commands.end(),
                     [&verb](const PowerCommand& command) { return verb == QLatin1String(command.verb); })) {
        done(false, {});
        return;
    }
    auto* process = new QProcess(this);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [process, done](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0) {
            done(true, {});
            return;
        }
        QString why = QString::fromUtf8(process->readAllStandardError()).trimmed();
        if (why.isEmpty())
            why = QStringLiteral("zol ended with status %1").arg(code);
        done(true, why);
    });
    connect(process, &QProcess::errorOccurred, this, [process, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        done(true, QStringLiteral("zol could not be started: ") + process->errorString());
    });
    process->start(m_parts.executable, {verb});
}

// The timer dialog's checks, then its Start; the task is saved at once, so
// that a program ended without its last save still resumes it.
ScheduleOutcome TrayControl::schedule(const ScheduleRequest& request) {
    if (request.command.trimmed().isEmpty())
        return {ScheduleError::EmptyCommand, QStringLiteral("the command line is empty")};
    // Years 1 to 9999, the dates the settings' date text can hold.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(request.moment);
    if (!local.isValid() || local.date().year() < 1 || local.date().year() > 9999)
        return {ScheduleError::BadMoment, QStringLiteral("the moment is not a date from year 1 to 9999")};
    const double moment = epochSecsDayCount(request.moment);
    if (m_parts.clock.now() > moment)
        return {ScheduleError::PastMoment, QStringLiteral("the moment is not in the future")};
    ScheduledTask task;
    task.command = request.command;
    task.datetime = moment;
    applyScheduleOptions(request.options, task);
    if (ScheduleOutcome wait = settleScheduleWait(task); !wait.ok())
        return wait;
    // Told once, as the task it becomes: a listener never sees "none"
    // between the task replaced and the new one.
    m_replacing = true;
    m_parts.scheduler.startTask(task);
    m_replacing = false;
    refreshTask();
    if (m_parts.saveSettings)
        m_parts.saveSettings();
    return {};
}

// As "Stop Timer".
bool TrayControl::cancel() {
    if (!m_parts.scheduler.scheduledTask().enabled)
        return false;
    m_parts.scheduler.disableTimer();
    return true;
}

void TrayControl::switchPlan(int slot) {
    if (slot >= 0 && slot < 3)
        m_parts.plans.switchTo(slot);
}

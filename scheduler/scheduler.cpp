// SPDX-License-Identifier: GPL-3.0-or-later

#include "scheduler/scheduler.h"

#include "core/balloons.h"
#include "core/clock.h"
#include "core/datetimetext.h"
#include "core/daycount.h"
#include "core/logcategories.h"
#include "scheduler/programrunner.h"
#include "scheduler/remainingtime.h"
#include "scheduler/taskconfirmation.h"
#include "scheduler/tasktrigger.h"
#include "scheduler/timerimages.h"
#include "scheduler/wakeuptimer.h"

#include <utility>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

Scheduler::Scheduler(ScheduledTask& timerInfo, const Clock& clock, WakeUpTimer& execTimer, Balloons& balloons,
                     ProgramRunner& runner, TaskConfirmation& confirmation, TimerImages& images, QObject* parent)
    : QObject(parent), m_task(timerInfo), m_clock(clock), m_execTimer(execTimer), m_balloons(balloons),
      m_runner(runner), m_confirmation(confirmation), m_images(images) {
    m_execTimer.setHandler([this] { execTimerTick(); });
}

Scheduler::~Scheduler() {
    m_execTimer.setHandler({});
}

bool Scheduler::execTimerRunning() const {
    return m_execTimer.isActive();
}

void Scheduler::setTriggerWait(TriggerWait* triggerWait) {
    if (m_triggerWait)
        m_triggerWait->setNoteChanged({});
    m_triggerWait = triggerWait;
    if (m_triggerWait)
        m_triggerWait->setNoteChanged([this] {
            if (!waitsForTrigger())
                return;
            if (m_idleWait)
                m_idleWait->showEventWait(waitingText());
            emit idleWaitStarted();
        });
}

bool Scheduler::waitsForIdle() const {
    return m_task.enabled && !execTimerRunning() && !isEventTrigger(taskTrigger(m_task));
}

bool Scheduler::waitsForTrigger() const {
    return m_task.enabled && !execTimerRunning() && m_task.waiting && isEventTrigger(taskTrigger(m_task));
}

QString Scheduler::waitingText() const {
    if (!m_task.enabled || execTimerRunning())
        return {};
    QString text = tr("waiting for ") + awaitedText(m_task);
    if (m_triggerWait && waitsForTrigger())
        if (const QString note = m_triggerWait->waitNote(); !note.isEmpty())
            text += QStringLiteral(" (") + note + u')';
    return text;
}

void Scheduler::beginTriggerWait() {
    m_task.waiting = true;
    if (m_taskSaver)
        m_taskSaver();
    if (m_triggerWait)
        m_triggerWait->startTriggerWait();
    // The event may have come at once (a process gone): the task is then
    // cleared already.
    if (m_idleWait && waitsForTrigger())
        m_idleWait->showEventWait(waitingText());
    emit idleWaitStarted();
}

void Scheduler::resume(const std::optional<QString>& unreadMoment) {
    if (unreadMoment) {
        m_task.enabled = false;
        m_balloons.showBalloon(tr("ZOL Timer disabled!"),
                               m_task.command + kCrLf + tr("The scheduled date and time timer_datetime=\"") +
                                   *unreadMoment +
                                   tr("\" could not be read (was it written under another language "
                                      "or region?), so this task will not be executed. Set it again "
                                      "in the Timer dialog."),
                               30000);
        if (m_taskSaver)
            m_taskSaver();
        return;
    }
    if (m_task.maxawaytime == 0)
        m_task.enabled = false;
    // A task that was waiting for an event when the program ended goes on
    // waiting: its moment came, and the event may come hours later.
    if (m_task.enabled && m_task.waiting && isEventTrigger(taskTrigger(m_task))) {
        m_images.setTimerStatusVisible(true);
        beginTriggerWait();
        return;
    }
    m_task.waiting = false;
    if (m_task.enabled)
        armTimer();
}

void Scheduler::armTimer() {
    m_execTimer.arm(m_task.datetime);
    m_images.setTimerStatusVisible(true);
    emit taskArmed();
}

void Scheduler::startTask(const ScheduledTask& request) {
    if (m_task.enabled)
        clearTask();
    m_task.disablewarning = false;
    m_task.command = request.command;
    m_task.datetime = request.datetime;
    m_task.execdelayed = request.execdelayed;
    m_task.warningtime = request.warningtime;
    m_task.waitidle = request.waitidle;
    m_task.waitfor = request.waitfor;
    m_task.waitaway = request.waitaway;
    m_task.waitpid = request.waitpid;
    m_task.waitprocess = request.waitprocess;
    m_task.waitstart = request.waitstart;
    m_task.waitbattery = request.waitbattery;
    m_task.waitkibps = request.waitkibps;
    m_task.waitquiet = request.waitquiet;
    m_task.waiting = false;
    m_task.enabled = true;
    armTimer();
}

// Lateness is real elapsed time, so the hour skipped when clocks go forward
// does not make a task that falls in it look an hour late.
bool Scheduler::expired(double now) const {
    qint64 grace = qint64(m_task.maxawaytime) * 60000;
    return elapsedMsecs(m_task.datetime, now) > grace;
}

void Scheduler::execTimerTick() {
    // Only an armed task has a due check.
    if (!m_execTimer.isActive())
        return;
    double now = m_clock.now();
    // Woken early (the clock was set back, or only looked at): sleep again
    // until the moment.
    if (now < m_task.datetime) {
        m_execTimer.arm(m_task.datetime);
        return;
    }
    m_execTimer.stop();
    if (!m_task.execdelayed && m_task.maxawaytime != 0 && expired(now)) {
        qCDebug(lcScheduler, "task \"%s\" of %s expired: more than %d minutes late, it does not run",
                qUtf8Printable(m_task.command), qUtf8Printable(dateTimeText(m_task.datetime)), m_task.maxawaytime);
        m_balloons.showBalloon(
            tr("ZOL Timer expired and won't run!"),
            dateTimeText(m_task.datetime) + QStringLiteral(": ") + m_task.command + kCrLf +
                tr("This task will not be executed because the computer was unavailable at that time!"),
            8000);
        disableTimer();
        return;
    }
    const TaskTrigger trigger = taskTrigger(m_task);
    if (isEventTrigger(trigger)) {
        beginTriggerWait();
        return;
    }
    if (trigger == TaskTrigger::Nothing) {
        processScheduledExecution();
        return;
    }
    if (m_idleWait)
        m_idleWait->startIdleWait();
    emit idleWaitStarted();
}

QString executionBalloonText(const ScheduledTask& task, double executed) {
    return task.command + kCrLf + Scheduler::tr("Scheduled datetime ") + dateTimeText(task.datetime) + kCrLf +
           Scheduler::tr("Execution datetime ") + dateTimeText(executed);
}

void Scheduler::processScheduledExecution() {
    clearTask();
    // The task confirmed is the task run: a task armed anew while the
    // confirmation is open stays armed for its own moment.
    const ScheduledTask task = m_task;
    bool confirmed = task.warningtime <= 0 || task.disablewarning;
    if (!confirmed) {
        m_confirming = true;
        emit confirmingChanged();
        confirmed = m_confirmation.confirmTask(task);
        m_confirming = false;
        emit confirmingChanged();
    }
    // Refused, the task has ended as surely as one that runs: either way its
    // cleared state goes to disk, so a program killed now does not find it
    // armed at the next start.
    if (m_taskSaver)
        m_taskSaver();
    if (!confirmed) {
        qCDebug(lcScheduler, "task \"%s\" not confirmed: it does not run", qUtf8Printable(task.command));
        return;
    }
    m_balloons.showBalloon(tr("ZOL Timer execution."), executionBalloonText(task, m_clock.now()), 3000,
                           BalloonKind::TaskRun);
    m_runner.runProgram(task.command);
}

// A task the user cancelled, or one that expired, has ended: its cleared
// state goes to disk at once, or a program killed now would find it armed
// again at the next start and run it late.
void Scheduler::disableTimer() {
    clearTask();
    if (m_taskSaver)
        m_taskSaver();
}

void Scheduler::clearTask() {
    m_execTimer.stop();
    m_task.enabled = false;
    m_images.setTimerStatusVisible(false);
    if (m_task.waitidle && m_idleWait)
        m_idleWait->stopIdleWait();
    if (std::exchange(m_task.waiting, false)) {
        if (m_triggerWait)
            m_triggerWait->stopTriggerWait();
        if (m_idleWait)
            m_idleWait->hideEventWait();
    }
    emit taskCleared();
}

void Scheduler::timerImageHovered() {
    if (waitsForTrigger()) {
        m_images.setTimerHint(tr("Timer: ") + waitingText());
        return;
    }
    if (!m_execTimer.isActive()) {
        m_images.setTimerHint(tr("Timer"));
        return;
    }
    double left = m_task.datetime - m_clock.now();
    m_images.setTimerHint(tr("Timer scheduled to ") + dateTimeText(m_task.datetime) + QStringLiteral(" (") +
                          remainingTimeText(left) + u')');
}

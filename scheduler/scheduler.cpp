#include "scheduler/scheduler.h"

#include "core/balloons.h"
#include "core/clock.h"
#include "core/datetimetext.h"
#include "core/daycount.h"
#include "scheduler/programrunner.h"
#include "scheduler/remainingtime.h"
#include "scheduler/taskconfirmation.h"
#include "scheduler/timerlogic.h"
#include "scheduler/timerimages.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

Scheduler::Scheduler(ScheduledTask& timerInfo, const Clock& clock, Balloons& balloons, ProgramRunner& runner,
                     TaskConfirmation& confirmation, TimerImages& images, QObject* parent)
    : QObject(parent), m_task(timerInfo), m_clock(clock), m_balloons(balloons), m_runner(runner),
      m_confirmation(confirmation), m_images(images) {
    execTimer.setInterval(1000);
    connect(&execTimer, &QTimer::timeout, this, &Scheduler::execTimerTick);
}

void Scheduler::resume() {
    if (m_task.maxawaytime == 0)
        m_task.enabled = false;
    if (m_task.enabled)
        armTimer();
}

void Scheduler::armTimer() {
    execTimer.start();
    m_images.setTimerStatusVisible(true);
}

// Lateness is real elapsed time, so the hour skipped when clocks go forward
// does not make a task that falls in it look an hour late.
bool Scheduler::expired(double now) const {
    qint64 grace = qint64(m_task.maxawaytime) * 60000;
    return elapsedMsecs(m_task.datetime, now) > grace;
}

void Scheduler::execTimerTick() {
    // Only an armed task has a due check.
    if (!execTimer.isActive())
        return;
    double now = m_clock.now();
    if (now < m_task.datetime)
        return;
    execTimer.stop();
    if (!m_task.execdelayed && m_task.maxawaytime != 0 && expired(now)) {
        m_balloons.showBalloon(
            QStringLiteral("ZOL Timer expired and won't run!"),
            dateTimeText(m_task.datetime) + QStringLiteral(": ") + m_task.command + kCrLf +
                QStringLiteral("This task will not be executed because the computer was unavailable at that time!"),
            8000);
        disableTimer();
        return;
    }
    if (!m_task.waitidle) {
        processScheduledExecution();
        return;
    }
    if (m_idleWait)
        m_idleWait->startIdleWait();
    if (m_openDialog)
        m_openDialog->showWaitingForIdle();
}

QString executionBalloonText(const ScheduledTask& task, double executed) {
    return task.command + kCrLf + QStringLiteral("Scheduled datetime ") + dateTimeText(task.datetime) + kCrLf +
           QStringLiteral("Execution datetime ") + dateTimeText(executed);
}

void Scheduler::processScheduledExecution() {
    disableTimer();
    // The task confirmed is the task run: a task armed anew while the
    // confirmation is open stays armed for its own moment.
    const ScheduledTask task = m_task;
    if (task.warningtime > 0 && !task.disablewarning && !m_confirmation.confirmTask(task))
        return;
    if (m_taskSaver)
        m_taskSaver();
    m_balloons.showBalloon(QStringLiteral("ZOL Timer execution."), executionBalloonText(task, m_clock.now()), 3000);
    m_runner.runProgram(task.command);
}

void Scheduler::disableTimer() {
    execTimer.stop();
    m_task.enabled = false;
    m_images.setTimerStatusVisible(false);
    if (m_task.waitidle && m_idleWait)
        m_idleWait->stopIdleWait();
    if (m_openDialog)
        m_openDialog->showTimerDisabled();
}

void Scheduler::timerImageHovered() {
    if (!execTimer.isActive()) {
        m_images.setTimerHint(QStringLiteral("Timer"));
        return;
    }
    double left = m_task.datetime - m_clock.now();
    m_images.setTimerHint(QStringLiteral("Timer scheduled to ") + dateTimeText(m_task.datetime) +
                          QStringLiteral(" (") + remainingTimeText(left) + u')');
}

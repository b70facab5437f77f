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
const QString crlf = QStringLiteral("\r\n");
}

Scheduler::Scheduler(ScheduledTask& timerinfo, const Clock& clock, Balloons& balloons, ProgramRunner& runner,
                     TaskConfirmation& confirmation, TimerImages& images, QObject* parent)
    : QObject(parent), m_timerinfo(timerinfo), m_clock(clock), m_balloons(balloons), m_runner(runner),
      m_confirmation(confirmation), m_images(images) {
    exectimer.setInterval(1000);
    connect(&exectimer, &QTimer::timeout, this, &Scheduler::exectimerTimer);
}

void Scheduler::resume() {
    if (m_timerinfo.maxawaytime == 0)
        m_timerinfo.enabled = false;
    if (m_timerinfo.enabled)
        armtimer();
}

void Scheduler::armtimer() {
    exectimer.start();
    m_images.settimerstatusvisible(true);
}

// Lateness is real elapsed time, so the hour skipped when clocks go forward
// does not make a task that falls in it look an hour late.
bool Scheduler::expired(double now) const {
    qint64 grace = qint64(m_timerinfo.maxawaytime) * 60000;
    return elapsedmsecs(m_timerinfo.datetime, now) > grace;
}

void Scheduler::exectimerTimer() {
    // Only an armed task has a due check.
    if (!exectimer.isActive())
        return;
    double now = m_clock.now();
    if (now < m_timerinfo.datetime)
        return;
    exectimer.stop();
    if (!m_timerinfo.execdelayed && m_timerinfo.maxawaytime != 0 && expired(now)) {
        m_balloons.showballoon(
            QStringLiteral("ZOL Timer expired and won't run!"),
            datetimetext(m_timerinfo.datetime) + QStringLiteral(": ") + m_timerinfo.command + crlf +
                QStringLiteral("This task will not be executed because the computer was unavailable at that time!"),
            8000);
        disabletimer();
        return;
    }
    if (!m_timerinfo.waitidle) {
        processscheduledexecution();
        return;
    }
    if (m_idlewait)
        m_idlewait->startidlewait();
    if (m_timerform)
        m_timerform->showwaitingforidle();
}

QString executionballoontext(const ScheduledTask& task, double executed) {
    return task.command + crlf + QStringLiteral("Scheduled datetime ") + datetimetext(task.datetime) + crlf +
           QStringLiteral("Execution datetime ") + datetimetext(executed);
}

void Scheduler::processscheduledexecution() {
    disabletimer();
    // The task confirmed is the task run: a task armed anew while the
    // confirmation is open stays armed for its own moment.
    const ScheduledTask task = m_timerinfo;
    if (task.warningtime > 0 && !task.disablewarning && !m_confirmation.confirmtask(task))
        return;
    if (m_taskSaver)
        m_taskSaver();
    m_balloons.showballoon(QStringLiteral("ZOL Timer execution."), executionballoontext(task, m_clock.now()), 3000);
    m_runner.runprogram(task.command);
}

void Scheduler::disabletimer() {
    exectimer.stop();
    m_timerinfo.enabled = false;
    m_images.settimerstatusvisible(false);
    if (m_timerinfo.waitidle && m_idlewait)
        m_idlewait->stopidlewait();
    if (m_timerform)
        m_timerform->showtimerdisabled();
}

void Scheduler::img_timerMouseMove() {
    if (!exectimer.isActive()) {
        m_images.settimerhint(QStringLiteral("Timer"));
        return;
    }
    double left = m_timerinfo.datetime - m_clock.now();
    m_images.settimerhint(QStringLiteral("Timer scheduled to ") + datetimetext(m_timerinfo.datetime) +
                          QStringLiteral(" (") + remainingtimetext(left) + u')');
}

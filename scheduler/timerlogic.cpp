// SPDX-License-Identifier: GPL-3.0-or-later

#include "scheduler/timerlogic.h"

#include "core/clock.h"
#include "core/datetimetext.h"
#include "core/daycount.h"
#include "core/intervaltimer.h"
#include "platform/processwatch.h"
#include "power/launcher.h"
#include "scheduler/programrunner.h"
#include "scheduler/remainingtime.h"
#include "scheduler/scheduler.h"
#include "scheduler/tasktrigger.h"
#include "scheduler/timerview.h"

#include <Qt>

#include <algorithm>

namespace {
TimerLogic* g_openDialog = nullptr; // timerform
}

TimerLogic::TimerLogic(Scheduler& engine, const Clock& clock, ProgramRunner& runner, TimerPrompts& prompts,
                       TimerView& view, IntervalTimer& updateTimer, const QStringList& commands, QObject* parent)
    : QObject(parent), m_engine(engine), m_clock(clock), m_runner(runner), m_prompts(prompts), m_view(view),
      m_updateTimer(updateTimer), m_commands(commands) {
    m_updateTimer.setInterval(1000);
    connect(&m_engine, &Scheduler::taskCleared, this, &TimerLogic::showTimerDisabled);
    connect(&m_engine, &Scheduler::idleWaitStarted, this, &TimerLogic::showWaitingForIdle);
    connect(&m_engine, &Scheduler::taskArmed, this, [this] {
        if (!m_starting)
            showTask();
    });
    g_openDialog = this;
}

TimerLogic::~TimerLogic() {
    m_updateTimer.stop();
    if (g_openDialog == this)
        g_openDialog = nullptr;
}

TimerLogic* TimerLogic::openDialog() {
    return g_openDialog;
}

void TimerLogic::windowCreated() {
    m_view.setCommands(m_commands);
    showTask();
}

// The task's fields and state in the controls: at the dialog's creation, and
// when a task is armed elsewhere (from the command line) while it is open.
void TimerLogic::showTask() {
    const ScheduledTask& task = m_engine.scheduledTask();
    suppressCalc = true;
    setMoment(task.datetime);
    momentChanged();
    TimerFields fields = m_view.fields();
    fields.command = task.command;
    fields.execDelayed = task.execdelayed;
    fields.warning = task.warningtime;
    fields.waitIdle = task.waitidle;
    fields.waitFor = taskTrigger(task);
    fields.waitIdle = fields.waitFor == TaskTrigger::CpuIdle;
    // Stored in seconds (any duration from the command line), shown in
    // minutes, a part of one as a whole one.
    const auto minutes = [](int seconds, int otherwise) { return seconds > 0 ? (seconds + 59) / 60 : otherwise; };
    fields.awayMinutes = minutes(task.waitaway, fields.awayMinutes);
    if (task.waitpid > 0)
        fields.process = QStringLiteral("%1 (%2)").arg(task.waitprocess).arg(task.waitpid);
    if (task.waitbattery > 0)
        fields.batteryPercent = task.waitbattery;
    if (task.waitkibps > 0)
        fields.networkKibps = task.waitkibps;
    fields.networkMinutes = minutes(task.waitquiet, fields.networkMinutes);
    m_view.setFields(fields);
    suppressCalc = false;
    if (task.enabled) {
        m_view.setPending(true);
        if (m_engine.execTimerRunning()) {
            m_view.setStatus(tr("Action scheduled to ") + dateTimeText(task.datetime));
            m_updateTimer.start();
        } else {
            showWaitingForIdle();
        }
    } else {
        showTimerDisabled();
    }
}

void TimerLogic::setMoment(double moment) {
    TimerFields fields = m_view.fields();
    fields.date = dayCountDate(moment);
    fields.time = dayCountTime(moment);
    m_view.setFields(fields);
}

void TimerLogic::readPickers() {
    const TimerFields fields = m_view.fields();
    execDateTime = toDayCount(fields.date, fields.time);
}

void TimerLogic::showCountdown(const Countdown& countdown) {
    TimerFields fields = m_view.fields();
    if (fields.countdown == countdown)
        return;
    fields.countdown = countdown;
    m_view.setFields(fields);
    countdownChanged();
}

void TimerLogic::countdownChanged() {
    if (suppressCalc)
        return;
    double now = m_clock.now();
    const Countdown c = m_view.fields().countdown;
    double moment = now + c.days + c.hours / 24.0 + c.minutes / 1440.0 + c.seconds / 86400.0;
    setMoment(moment);
    m_view.setStatus(tr("Execution datetime: ") + dateTimeText(moment) + tr(", now: ") + dateTimeText(now));
}

void TimerLogic::momentChanged() {
    readPickers();
    double now = m_clock.now();
    double diff = execDateTime - now;
    if (diff >= 0) {
        m_view.setStatus(tr("Execution datetime: ") + dateTimeText(execDateTime) + tr(", now: ") + dateTimeText(now));
        showCountdown(splitCountdown(diff));
    } else {
        m_view.setStatus(tr("Error: execution date and time should be in the future! Now: ") + dateTimeText(now));
        showCountdown(Countdown{});
    }
}

void TimerLogic::nowClicked() {
    setMoment(m_clock.now());
    momentChanged();
}

void TimerLogic::findProgramClicked() {
    const QString path = m_prompts.findProgram();
    if (path.isEmpty())
        return;
    TimerFields fields = m_view.fields();
    fields.command = QString::fromStdString(programCommandLine(path.toStdString()));
    m_view.setFields(fields);
}

void TimerLogic::testProgramClicked() {
    m_runner.runProgram(m_view.fields().command);
    m_view.bringToFront();
}

void TimerLogic::helpLinkClicked() {
    m_prompts.message(
        tr("'Countdown' section doesn't show actual timer values, it only helps to calculate execution date and "
           "time. Make sure you understand that ZOL Timer works with execution date and time values only!"));
}

void TimerLogic::startTimerClicked() {
    const TimerFields fields = m_view.fields();
    execDateTime = toDayCount(fields.date, fields.time);
    if (m_clock.now() > execDateTime) {
        m_prompts.message(tr("Please specify datetime in the future!"));
        return;
    }
    if (fields.command.isEmpty()) {
        m_prompts.message(tr("Please specify command line!"));
        return;
    }
    // What the task waits for once due is checked before anything is armed.
    ScheduledTask request;
    setTaskTrigger(request, fields.waitIdle ? TaskTrigger::CpuIdle : fields.waitFor);
    request.waitaway = fields.awayMinutes * 60;
    request.waitbattery = fields.batteryPercent;
    request.waitkibps = fields.networkKibps;
    request.waitquiet = fields.networkMinutes * 60;
    if (taskTrigger(request) == TaskTrigger::ProcessEnd) {
        const ProcessPick pick = pickProcess(fields.process);
        if (!pick.problem.isEmpty()) {
            m_prompts.message(pick.problem);
            return;
        }
        request.waitpid = pick.pid;
        request.waitprocess = pick.name;
        request.waitstart = pick.start;
    }
    if (const QString problem = triggerProblem(request); !problem.isEmpty()) {
        m_prompts.message(problem);
        return;
    }
    request.command = fields.command;
    request.datetime = execDateTime;
    request.execdelayed = fields.execDelayed;
    request.warningtime = fields.warning;
    m_starting = true;
    m_engine.startTask(request);
    m_starting = false;
    m_view.setPending(true);
    m_view.setStatus(tr("Action scheduled to ") + dateTimeText(request.datetime));
    m_updateTimer.start();
}

void TimerLogic::stopTimerClicked() {
    m_engine.disableTimer();
}

void TimerLogic::closeClicked() {
    m_view.closeDialog();
}

void TimerLogic::updateTimerTick() {
    if (!m_engine.execTimerRunning())
        return;
    const ScheduledTask& task = m_engine.scheduledTask();
    double diff = task.datetime - m_clock.now();
    suppressCalc = true;
    showCountdown(splitCountdown(diff));
    suppressCalc = false;
    // The moment's part of the line stays while the task does.
    if (m_liveMoment != task.datetime || m_liveMomentText.isEmpty()) {
        m_liveMoment = task.datetime;
        m_liveMomentText = tr("Exec datetime: ") + dateTimeText(task.datetime) + QStringLiteral(" (");
    }
    m_view.setStatus(m_liveMomentText + remainingTimeText(diff) + u')');
}

void TimerLogic::keyPressed(int key) {
    if (key == Qt::Key_F1)
        m_prompts.openHelp(QStringLiteral("::/timer.htm"));
}

void TimerLogic::showTimerDisabled() {
    m_updateTimer.stop();
    m_view.setPending(false);
    m_view.setStatus(tr("Timer disabled."));
}

void TimerLogic::showWaitingForIdle() {
    m_updateTimer.stop();
    if (m_engine.waitsForTrigger())
        m_view.setStatus(tr("Timer is done, ") + m_engine.waitingText());
    else
        m_view.setStatus(tr("Timer is done, waiting for CPU idle state..."));
}

// The box is the choice's CPU idle: checking it chooses that, clearing it
// chooses nothing in its place.
void TimerLogic::waitIdleToggled() {
    TimerFields fields = m_view.fields();
    if (fields.waitIdle)
        fields.waitFor = TaskTrigger::CpuIdle;
    else if (fields.waitFor == TaskTrigger::CpuIdle)
        fields.waitFor = TaskTrigger::Nothing;
    m_view.setFields(fields);
}

void TimerLogic::waitForChosen() {
    TimerFields fields = m_view.fields();
    fields.waitIdle = fields.waitFor == TaskTrigger::CpuIdle;
    m_view.setFields(fields);
    if (fields.waitFor == TaskTrigger::ProcessEnd)
        processListWanted();
}

void TimerLogic::processListWanted() {
    std::vector<platform::ProcessEntry> processes = platform::userProcesses();
    std::stable_sort(processes.begin(), processes.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    QStringList items;
    for (const platform::ProcessEntry& process : processes)
        items << QStringLiteral("%1 (%2)").arg(QString::fromStdString(process.name)).arg(process.pid);
    m_view.setProcesses(items);
}

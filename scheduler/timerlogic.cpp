#include "scheduler/timerlogic.h"

#include "core/clock.h"
#include "core/datetimetext.h"
#include "core/daycount.h"
#include "power/findexe.h"
#include "scheduler/programrunner.h"
#include "scheduler/remainingtime.h"
#include "scheduler/scheduler.h"
#include "scheduler/timerview.h"

#include <Qt>

TimerLogic::TimerLogic(Scheduler& engine, const Clock& clock, ProgramRunner& runner, TimerPrompts& prompts,
                         TimerView& view, const QStringList& commands, QObject* parent)
    : QObject(parent), m_engine(engine), m_clock(clock), m_runner(runner), m_prompts(prompts), m_view(view),
      m_commands(commands) {
    updtimer.setInterval(1000);
    connect(&updtimer, &QTimer::timeout, this, &TimerLogic::updtimerTimer);
    m_engine.settimerform(this);
}

TimerLogic::~TimerLogic() {
    if (m_engine.timerform() == this)
        m_engine.settimerform(nullptr);
}

void TimerLogic::FormCreate() {
    const ScheduledTask& task = m_engine.timerinfo();
    m_view.setCommands(m_commands);
    suppresscalc = true;
    setmoment(task.datetime);
    timer_dateChange();
    TimerFields fields = m_view.fields();
    fields.command = task.command;
    fields.execDelayed = task.execdelayed;
    fields.warning = task.warningtime;
    fields.waitIdle = task.waitidle;
    m_view.setFields(fields);
    suppresscalc = false;
    if (task.enabled) {
        m_view.setPending(true);
        if (m_engine.exectimerrunning())
            m_view.setStatus(QStringLiteral("Action scheduled to ") + datetimetext(task.datetime));
        else
            showwaitingforidle();
    } else {
        showtimerdisabled();
    }
    updtimer.start();
}

void TimerLogic::setmoment(double moment) {
    TimerFields fields = m_view.fields();
    fields.date = daycountdate(moment);
    fields.time = daycounttime(moment);
    m_view.setFields(fields);
}

void TimerLogic::readpickers() {
    const TimerFields fields = m_view.fields();
    execdatetime = todaycount(fields.date, fields.time);
}

void TimerLogic::showcountdown(const Countdown& countdown) {
    TimerFields fields = m_view.fields();
    if (fields.countdown == countdown)
        return;
    fields.countdown = countdown;
    m_view.setFields(fields);
    timer_minutesChange();
}

void TimerLogic::timer_minutesChange() {
    if (suppresscalc)
        return;
    double now = m_clock.now();
    const Countdown c = m_view.fields().countdown;
    double moment = now + c.days + c.hours / 24.0 + c.minutes / 1440.0 + c.seconds / 86400.0;
    setmoment(moment);
    m_view.setStatus(QStringLiteral("Execution datetime: ") + datetimetext(moment) + QStringLiteral(", now: ") +
                     datetimetext(now));
}

void TimerLogic::timer_dateChange() {
    readpickers();
    double now = m_clock.now();
    double diff = execdatetime - now;
    if (diff >= 0) {
        m_view.setStatus(QStringLiteral("Execution datetime: ") + datetimetext(execdatetime) +
                         QStringLiteral(", now: ") + datetimetext(now));
        showcountdown(splitcountdown(diff));
    } else {
        m_view.setStatus(QStringLiteral("Error: execution date and time should be in the future! Now: ") +
                         datetimetext(now));
        showcountdown(Countdown{});
    }
}

void TimerLogic::SpeedButton1Click() {
    setmoment(m_clock.now());
    timer_dateChange();
}

void TimerLogic::bopenexeClick() {
    const QString path = m_prompts.findexe();
    if (path.isEmpty())
        return;
    TimerFields fields = m_view.fields();
    fields.command = programCommandLine(path);
    m_view.setFields(fields);
}

void TimerLogic::btestexeClick() {
    m_runner.runprogram(m_view.fields().command);
    m_view.bringToFront();
}

void TimerLogic::timerhelperClick() {
    m_prompts.message(QStringLiteral(
        "'Countdown' section doesn't show actual timer values, it only helps to calculate execution date and "
        "time. Make sure you understand that ZOL Timer works with execution date and time values only!"));
}

void TimerLogic::bstartClick() {
    const TimerFields fields = m_view.fields();
    execdatetime = todaycount(fields.date, fields.time);
    if (m_clock.now() > execdatetime) {
        m_prompts.message(QStringLiteral("Please specify datetime in the future!"));
        return;
    }
    if (fields.command.isEmpty()) {
        m_prompts.message(QStringLiteral("Please specify command line!"));
        return;
    }
    ScheduledTask& task = m_engine.timerinfo();
    task.disablewarning = false;
    task.command = fields.command;
    task.datetime = execdatetime;
    task.execdelayed = fields.execDelayed;
    task.warningtime = fields.warning;
    task.enabled = true;
    task.waitidle = fields.waitIdle;
    m_view.setPending(true);
    m_view.setStatus(QStringLiteral("Action scheduled to ") + datetimetext(task.datetime));
    m_engine.armtimer();
}

void TimerLogic::bstopClick() {
    m_engine.disabletimer();
}

void TimerLogic::bcloseClick() {
    m_view.closeDialog();
}

void TimerLogic::updtimerTimer() {
    if (!m_engine.exectimerrunning())
        return;
    const ScheduledTask& task = m_engine.timerinfo();
    double diff = task.datetime - m_clock.now();
    suppresscalc = true;
    showcountdown(splitcountdown(diff));
    suppresscalc = false;
    m_view.setStatus(QStringLiteral("Exec datetime: ") + datetimetext(task.datetime) + QStringLiteral(" (") +
                     remainingtimetext(diff) + u')');
}

void TimerLogic::FormKeyDown(int key) {
    if (key == Qt::Key_F1)
        m_prompts.openhelp(QStringLiteral("::/timer.htm"));
}

void TimerLogic::showtimerdisabled() {
    m_view.setPending(false);
    m_view.setStatus(QStringLiteral("Timer disabled."));
}

void TimerLogic::showwaitingforidle() {
    m_view.setStatus(QStringLiteral("Timer is done, waiting for CPU idle state..."));
}

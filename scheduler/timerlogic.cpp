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
    m_view.setactionitems(m_commands);
    suppresscalc = true;
    setmoment(task.datetime);
    timer_dateChange();
    m_view.setactiontext(task.command);
    m_view.setexecdelayed(task.execdelayed);
    m_view.setwarning(task.warningtime);
    m_view.setwaitidle(task.waitidle);
    suppresscalc = false;
    if (task.enabled) {
        m_view.setpending(true);
        if (m_engine.exectimerrunning())
            m_view.setstatus(QStringLiteral("Action scheduled to ") + datetimetext(task.datetime));
        else
            showwaitingforidle();
    } else {
        showtimerdisabled();
    }
    updtimer.start();
}

void TimerLogic::setmoment(double moment) {
    m_view.setpickers(daycountdate(moment), daycounttime(moment));
}

void TimerLogic::readpickers() {
    execdatetime = todaycount(m_view.pickerdate(), m_view.pickertime());
}

void TimerLogic::timer_minutesChange() {
    if (suppresscalc)
        return;
    double now = m_clock.now();
    double moment =
        now + m_view.days() + m_view.hours() / 24.0 + m_view.minutes() / 1440.0 + m_view.seconds() / 86400.0;
    setmoment(moment);
    m_view.setstatus(QStringLiteral("Execution datetime: ") + datetimetext(moment) + QStringLiteral(", now: ") +
                     datetimetext(now));
}

void TimerLogic::timer_dateChange() {
    readpickers();
    double now = m_clock.now();
    double diff = execdatetime - now;
    if (diff >= 0) {
        m_view.setstatus(QStringLiteral("Execution datetime: ") + datetimetext(execdatetime) +
                         QStringLiteral(", now: ") + datetimetext(now));
        Countdown c = splitcountdown(diff);
        m_view.setcountdown(c.days, c.hours, c.minutes, c.seconds);
    } else {
        m_view.setstatus(QStringLiteral("Error: execution date and time should be in the future! Now: ") +
                         datetimetext(now));
        m_view.setcountdown(0, 0, 0, 0);
    }
}

void TimerLogic::SpeedButton1Click() {
    setmoment(m_clock.now());
    timer_dateChange();
}

void TimerLogic::bopenexeClick() {
    const QString path = m_prompts.findexe();
    if (!path.isEmpty())
        m_view.setactiontext(programcommandline(path));
}

void TimerLogic::btestexeClick() {
    m_runner.runprogram(m_view.actiontext());
    m_view.bringtofront();
}

void TimerLogic::timerhelperClick() {
    m_prompts.message(QStringLiteral(
        "'Countdown' section doesn't show actual timer values, it only helps to calculate execution date and "
        "time. Make sure you understand that ZOL Timer works with execution date and time values only!"));
}

void TimerLogic::bstartClick() {
    readpickers();
    if (m_clock.now() > execdatetime) {
        m_prompts.message(QStringLiteral("Please specify datetime in the future!"));
        return;
    }
    if (m_view.actiontext().isEmpty()) {
        m_prompts.message(QStringLiteral("Please specify command line!"));
        return;
    }
    ScheduledTask& task = m_engine.timerinfo();
    task.disablewarning = false;
    task.command = m_view.actiontext();
    task.datetime = execdatetime;
    task.execdelayed = m_view.execdelayed();
    task.warningtime = m_view.warning();
    task.enabled = true;
    task.waitidle = m_view.waitidle();
    m_view.setpending(true);
    m_view.setstatus(QStringLiteral("Action scheduled to ") + datetimetext(task.datetime));
    m_engine.armtimer();
}

void TimerLogic::bstopClick() {
    m_engine.disabletimer();
}

void TimerLogic::bcloseClick() {
    m_view.closeform();
}

void TimerLogic::updtimerTimer() {
    if (!m_engine.exectimerrunning())
        return;
    const ScheduledTask& task = m_engine.timerinfo();
    double diff = task.datetime - m_clock.now();
    Countdown c = splitcountdown(diff);
    suppresscalc = true;
    m_view.setcountdown(c.days, c.hours, c.minutes, c.seconds);
    suppresscalc = false;
    m_view.setstatus(QStringLiteral("Exec datetime: ") + datetimetext(task.datetime) + QStringLiteral(" (") +
                     remainingtimetext(diff) + u')');
}

void TimerLogic::FormKeyDown(int key) {
    if (key == Qt::Key_F1)
        m_prompts.openhelp(QStringLiteral("::/timer.htm"));
}

void TimerLogic::showtimerdisabled() {
    m_view.setpending(false);
    m_view.setstatus(QStringLiteral("Timer disabled."));
}

void TimerLogic::showwaitingforidle() {
    m_view.setstatus(QStringLiteral("Timer is done, waiting for CPU idle state..."));
}

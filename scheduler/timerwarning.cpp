#include "scheduler/timerwarning.h"

TimerWarning::TimerWarning(const ScheduledTask& task, TimerWarningView& view, QObject* parent)
    : QObject(parent), m_task(task), m_view(view) {
    confirmtimer.setInterval(1000);
    connect(&confirmtimer, &QTimer::timeout, this, &TimerWarning::confirmtimerTimer);
}

void TimerWarning::FormCreate() {
    m_view.bringtofront();
    warningcountdown = m_task.warningtime;
    m_view.setcommand(m_task.command);
    confirmtimer.start();
    m_view.focusok();
}

void TimerWarning::confirmtimerTimer() {
    if (warningcountdown > 0) {
        --warningcountdown;
        m_view.setokcaption(QStringLiteral("OK (%1)").arg(warningcountdown));
        return;
    }
    confirmtimer.stop();
    m_view.closewith(mrOk);
}

void TimerWarning::bokClick() {
    confirmtimer.stop();
    m_view.closewith(mrOk);
}

void TimerWarning::bcancelClick() {
    confirmtimer.stop();
    m_view.closewith(mrCancel);
}

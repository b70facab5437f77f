#pragma once

#include "core/scheduledtask.h"

#include <QObject>
#include <QTimer>

// The controls of the confirmation window as its behaviour drives them.
class TimerWarningView {
public:
    virtual ~TimerWarningView() = default;
    virtual void bringtofront() = 0;
    virtual void setcommand(const QString& command) = 0;
    virtual void setokcaption(const QString& caption) = 0;
    virtual void focusok() = 0;
    // Closes the window with a modal result: 1 confirmed, 2 refused.
    virtual void closewith(int modalresult) = 0;
};

// The behaviour of the confirmation window (Ttimerwarningform): it names
// the task about to run and counts down; OK, or the count running out,
// confirms it, Cancel refuses it.
class TimerWarning : public QObject {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    TimerWarning(const ScheduledTask& task, TimerWarningView& view, QObject* parent = nullptr);

    void FormCreate();
    void confirmtimerTimer();
    void bokClick();
    void bcancelClick();

    // Seconds still to count.
    int warningcountdown = 0;
    QTimer confirmtimer;

private:
    const ScheduledTask& m_task;
    TimerWarningView& m_view;
};

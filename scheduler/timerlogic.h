// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QStringList>

class Clock;
class IntervalTimer;
class ProgramRunner;
class Scheduler;
class TimerView;
struct Countdown;
class TimerPrompts;

// The behaviour of the timer dialog (TimerDialog): the command line, the
// warning seconds, the moment typed into the pickers or worked out by the
// countdown calculator, Start, Stop and the live view of an armed task.
// While it exists it is the open timer dialog (openDialog()), and it follows
// the engine's signals.
//
// The live view ticks on `updateTimer`, whose owner routes its ticks to
// updateTimerTick(); it runs only while the dialog shows an armed task's
// countdown.
class TimerLogic : public QObject {
    Q_OBJECT
public:
    TimerLogic(Scheduler& engine, const Clock& clock, ProgramRunner& runner, TimerPrompts& prompts, TimerView& view,
               IntervalTimer& updateTimer, const QStringList& commands, QObject* parent = nullptr);
    ~TimerLogic() override;

    // The behaviour of the open timer dialog, or none while the dialog is
    // closed (timerform): the dialog is never open twice.
    static TimerLogic* openDialog();

    void windowCreated();                         // the dialog built (FormCreate)
    void countdownChanged();                      // a countdown field edited (timer_minutesChange)
    void momentChanged();                         // a picker edited (timer_dateChange)
    void pickerFocused() { suppressCalc = true; } // a picker takes the focus (timer_dateEnter)
    void pickerLeft() { suppressCalc = false; }   // a picker loses the focus (timer_dateExit)
    void nowClicked();                            // "now" button (SpeedButton1Click)
    void findProgramClicked();                    // "Look for exe or cmd file" button (bopenexeClick)
    void testProgramClicked();                    // "Test right now" button (btestexeClick)
    void helpLinkClicked();                       // "[?]" link (timerhelperClick)
    void startTimerClicked();                     // "Start Timer" button (bstartClick)
    void stopTimerClicked();                      // "Stop Timer" button (bstopClick)
    void closeClicked();                          // "Close this window" button (bcloseClick)
    void updateTimerTick();                       // the live view's tick, once a second (updtimerTimer)
    void waitIdleToggled();                       // "Execute only when computer is idle" (timer_waitidle)
    void waitForChosen();                         // a "Then wait for" choice
    void processListWanted();                     // the process list about to drop down
    // Only F1 is handled, whatever the modifier keys.
    void keyPressed(int key); // a key pressed (FormKeyDown)

    // The engine cleared the task, or began the idle wait.
    void showTimerDisabled();
    void showWaitingForIdle();

    // Set while a picker has the focus and while the dialog writes the
    // countdown fields itself: a countdown change then leaves the moment.
    bool suppressCalc = false; // suppresscalc
    // The moment last read from the pickers.
    double execDateTime = 0.0; // execdatetime

private:
    void showTask();
    // The pickers set to `moment`.
    void setMoment(double moment);
    void readPickers();
    // Writes the countdown fields; a change of them then counts as a
    // countdown change (timer_minutesChange), as the spin boxes report one.
    void showCountdown(const Countdown& countdown);

    Scheduler& m_engine;
    const Clock& m_clock;
    ProgramRunner& m_runner;
    TimerPrompts& m_prompts;
    TimerView& m_view;
    IntervalTimer& m_updateTimer; // updtimer
    // The live view's "Exec datetime: <moment> (" and the moment it tells.
    double m_liveMoment = 0.0;
    QString m_liveMomentText;
    QStringList m_commands;
    bool m_starting = false; // inside startTimerClicked: the task armed is the dialog's own
};

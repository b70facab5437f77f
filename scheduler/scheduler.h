#pragma once

#include "core/scheduledtask.h"
#include "scheduler/idlewait.h"

#include <QObject>
#include <QTimer>

#include <functional>

class Balloons;
class Clock;
class ProgramRunner;
class TaskConfirmation;
class TimerLogic;
class TimerImages;

// The text of a balloon that reports a task's execution: the command, then
// "Scheduled datetime " and "Execution datetime " with their moments, lines
// separated by CR LF.
QString executionBalloonText(const ScheduledTask& task, double executed);

// The engine of the one scheduled task; it lives in the main window.
//
// `enabled` and `execTimer` keep one invariant: not enabled, timer stopped
// (no task); enabled, timer running (armed); enabled, timer stopped (the
// task waits for an idle CPU).
class Scheduler : public QObject, public IdleTaskOwner {
    Q_OBJECT
public:
    Scheduler(ScheduledTask& timerInfo, const Clock& clock, Balloons& balloons, ProgramRunner& runner,
              TaskConfirmation& confirmation, TimerImages& images, QObject* parent = nullptr);

    // The idle waiter for `waitidle` tasks (the CPU meter, or the windowless
    // waiter when the meter is switched off). Without one a due `waitidle`
    // task waits for ever, until it is cancelled.
    void setIdleWait(IdleWait* idleWait) { m_idleWait = idleWait; }

    // Saves the settings; run after the task is cleared and confirmed and
    // before its command starts, so the cleared task is on disk when the
    // command runs (a program killed then does not run it again).
    void setTaskSaver(std::function<void()> save) { m_taskSaver = std::move(save); }

    // The open timer dialog, or none; set by the dialog itself (settimerform).
    void setOpenDialog(TimerLogic* form) { m_openDialog = form; }
    TimerLogic* openDialog() const { return m_openDialog; }

    // After the settings are loaded: drop a stored task when the grace check
    // is off, otherwise re-arm it; its first tick decides a missed moment.
    void resume();

    // Arms the filled-in task: starts `execTimer`, shows `img_timerstatus`.
    void armTimer();
    bool execTimerRunning() const { return execTimer.isActive(); }

    void execTimerTick(); // execTimer tick (exectimerTimer)
    void processScheduledExecution() override;
    void disableTimer() override;
    void timerImageHovered(); // the mouse over the timer picture (img_timerMouseMove)
    void timerStatusImageClicked() { disableTimer(); } // the timer status picture clicked (img_timerstatusClick)

    ScheduledTask& scheduledTask() override { return m_task; }
    bool waitsForIdle() const override { return m_task.enabled && !execTimer.isActive(); }

    // The once-a-second due check (exectimer).
    QTimer execTimer;

private:
    bool expired(double now) const;

    ScheduledTask& m_task;
    const Clock& m_clock;
    Balloons& m_balloons;
    ProgramRunner& m_runner;
    TaskConfirmation& m_confirmation;
    TimerImages& m_images;
    IdleWait* m_idleWait = nullptr;
    TimerLogic* m_openDialog = nullptr;
    std::function<void()> m_taskSaver;
};

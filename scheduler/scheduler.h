// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/scheduledtask.h"
#include "scheduler/idlewait.h"
#include "scheduler/triggerwait.h"

#include <QObject>

#include <functional>
#include <optional>

class Balloons;
class Clock;
class ProgramRunner;
class TaskConfirmation;
class TimerImages;
class WakeUpTimer;

// The text of a balloon that reports a task's execution: the command, then
// "Scheduled datetime " and "Execution datetime " with their moments, lines
// separated by CR LF.
QString executionBalloonText(const ScheduledTask& task, double executed);

// The engine of the one scheduled task; it lives in the main window. The
// views of the task (the open timer dialog) follow it through its signals.
//
// An armed task sleeps on `exectimer`, a wake-up at its moment, and costs
// nothing until then; the wake-up also comes when the wall clock or the
// zone is set and when the machine is back from sleep, and each wake runs
// the due check that a tick once a second would have run.
//
// `enabled` and `exectimer` keep one invariant: not enabled, timer stopped
// (no task); enabled, timer armed (armed); enabled, timer stopped (the
// task waits for an idle CPU).
class Scheduler : public QObject, public IdleTaskOwner {
    Q_OBJECT
public:
    Scheduler(ScheduledTask& timerInfo, const Clock& clock, WakeUpTimer& execTimer, Balloons& balloons,
              ProgramRunner& runner, TaskConfirmation& confirmation, TimerImages& images, QObject* parent = nullptr);
    ~Scheduler() override;

    // The idle waiter for `waitidle` tasks (the CPU meter, or the windowless
    // waiter when the meter is switched off). Without one a due `waitidle`
    // task waits for ever, until it is cancelled.
    void setIdleWait(IdleWait* idleWait) { m_idleWait = idleWait; }
    // The waiter for the system's events (the user away, a process ending,
    // the battery low, the network quiet); without one such a task waits
    // until it is cancelled.
    void setTriggerWait(TriggerWait* triggerWait);

    // Saves the settings; run whenever a task ends: after its confirmation
    // was answered (before its command starts, or once it was refused), when
    // it is cancelled and when it expires, so the cleared task is on disk (a
    // program killed then does not run it again).
    void setTaskSaver(std::function<void()> save) { m_taskSaver = std::move(save); }

    // After the settings are loaded: drop a stored task when the grace check
    // is off, otherwise re-arm it; its first tick decides a missed moment.
    // `unreadMoment`, the stored moment's text, says that the load disabled
    // an armed task whose moment could not be read: a balloon names the
    // value, and the task is saved disabled, so that it does not come back
    // armed under the locale it was written in after the user was told.
    void resume(const std::optional<QString>& unreadMoment = std::nullopt);

    // Arms the filled-in task: arms `exectimer` for its moment, shows
    // `img_timerstatus`.
    void armTimer();
    // Arms a task as "Start Timer" does: the command, the moment and how it
    // is to run are taken from `request` (a field added to what the dialog
    // sets is added here too), `disablewarning` cleared, the grace time
    // kept. A task armed or waiting for idle is ended first, unsaved.
    void startTask(const ScheduledTask& request);
    bool execTimerRunning() const;

    void execTimerTick(); // exectimer's wake-up, the due check (exectimerTimer)
    void processScheduledExecution() override;
    // Ends the task and saves it cleared (disabletimer).
    void disableTimer() override;
    void timerImageHovered();                          // the mouse over the timer picture (img_timerMouseMove)
    void timerStatusImageClicked() { disableTimer(); } // the timer status picture clicked (img_timerstatusClick)

    ScheduledTask& scheduledTask() override { return m_task; }
    // The task's confirmation window is open (the task already cleared).
    bool confirming() const { return m_confirming; }
    // Only a task whose trigger is the CPU idle: the meter releases no other.
    bool waitsForIdle() const override;
    // The moment came and the task waits for one of the system's events.
    bool waitsForTrigger() const;
    // What a waiting task waits for: "waiting for the user to be away
    // 30 min", with the waiter's note in parentheses; empty while none waits.
    QString waitingText() const;

signals:
    // The task is no longer armed nor waiting: it was cancelled, it expired
    // or it is about to run.
    void taskCleared();
    // The task's moment has come and it now waits for an idle CPU or an
    // event (waitsForTrigger()); also when what it waits for says more
    // (waitingText() changed).
    void idleWaitStarted();
    // The task was armed: by the timer dialog, at start-up, from outside.
    void taskArmed();
    // The confirmation window opened or closed (confirming()).
    void confirmingChanged();

private:
    bool expired(double now) const;
    // The due task begins to wait for its event, saved so, so that a restart
    // goes on waiting.
    void beginTriggerWait();
    // Stops `exectimer`, clears `enabled` and returns every view to the
    // no-task state; nothing is saved.
    void clearTask();

    ScheduledTask& m_task;
    const Clock& m_clock;
    WakeUpTimer& m_execTimer; // exectimer
    Balloons& m_balloons;
    ProgramRunner& m_runner;
    TaskConfirmation& m_confirmation;
    TimerImages& m_images;
    IdleWait* m_idleWait = nullptr;
    TriggerWait* m_triggerWait = nullptr;
    std::function<void()> m_taskSaver;
    bool m_confirming = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/scheduledtask.h"

// The wait for an idle CPU that a due task with `waitidle` goes through.
//
// The scheduler engine owns the task; an idle waiter samples the load and
// decides when it may run. The engine calls startIdleWait() when a waiting
// task becomes due and stopIdleWait() whenever a task with `waitidle` is
// cleared (whether or not the wait had begun). The waiter answers through
// the IdleTaskOwner it was built with:
//   - load below the threshold at the end of a test period: the
//     "ZOL Timer execution (cpuidle handler)." balloon, then
//     owner.processScheduledExecution();
//   - run-now: owner.scheduledTask().disablewarning = true, then
//     owner.processScheduledExecution();
//   - cancel: owner.disableTimer().
// processScheduledExecution() and disableTimer() call stopIdleWait() on the
// waiter before they return, so a waiter must accept that re-entry.
//
// Two waiters exist: the CPU meter window (CpuMeterWindow) when
// `idle_cpumeterenable` is set, and a windowless waiter with the same
// sampling and test-period rule (and the same balloon) when it is not, so a
// waiting task still waits for idle instead of hanging or running at once.
// The main window hands exactly one of them to the engine (setIdleWait).

class IdleTaskOwner {
public:
    virtual ~IdleTaskOwner() = default;
    // The one scheduled task (command, moment, flags).
    virtual ScheduledTask& scheduledTask() = 0; // timerInfo
    // A task waits for idle: `enabled` is set and `exectimer` is not armed.
    virtual bool waitsForIdle() const = 0;
    virtual void processScheduledExecution() = 0;
    virtual void disableTimer() = 0;
};

class IdleWait {
public:
    virtual ~IdleWait() = default;
    // Clear the samples, start the sample and test-period timers and show the
    // run-now and cancel controls (hints "Run now " / "Don't run " + command).
    virtual void startIdleWait() = 0;
    // Stop both timers, reset the peak and average read-outs, hide the
    // run-now and cancel controls and the meter window.
    virtual void stopIdleWait() = 0;
    // A due task waits for an event of the system instead (the user away, a
    // process ending, ...; scheduler/triggerwait.h): the waiter shows its
    // run-now and cancel controls with `awaited` ("waiting for ...") as its
    // hint and samples nothing for it. Called again when `awaited` changes,
    // which then only changes the hint; hideEventWait() when the task is
    // cleared.
    virtual void showEventWait(const QString& awaited) { (void)awaited; }
    virtual void hideEventWait() {}
};

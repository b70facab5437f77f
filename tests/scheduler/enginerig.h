// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scheduler/scheduler.h"
#include "tests/fakes/fakescheduler.h"
#include "tests/fakes/faketimers.h"

// An engine with every part it talks to recorded (its wake-up woken by the
// test), its clock at
// 10 June 2026 10:00:00, the task's moment at that clock, a 10-second
// warning and a 5-minute grace time.
struct EngineRig {
    ScheduledTask task;
    SteppingClock clock;
    FakeWakeUpTimer execTimer;
    RecordingBalloons balloons;
    RecordingRunner runner;
    AnsweringConfirmation confirmation;
    RecordingTimerImages images;
    RecordingIdleWait idleWait;
    RecordingPrompts prompts;
    Scheduler engine{task, clock, execTimer, balloons, runner, confirmation, images};

    EngineRig() {
        clock.set(QDate(2026, 6, 10), QTime(10, 0, 0));
        task.datetime = clock.moment;
        task.warningtime = 10;
        task.maxawaytime = 5;
        engine.setIdleWait(&idleWait);
    }
    // Arms the task as the timer dialog's Start does.
    void arm(double moment) {
        task.datetime = moment;
        task.enabled = true;
        engine.armTimer();
    }
};

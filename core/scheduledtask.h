// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The one scheduled task. `datetime` is a local wall-clock moment counted in
// days since 30 December 1899, the time of day as the fraction.
struct ScheduledTask {
    QString command;
    double datetime = 0.0;
    bool execdelayed = false;
    bool enabled = false;
    bool waitidle = false;
    bool disablewarning = false;
    int warningtime = 0;
    int maxawaytime = 0;

    // What a due task waits for besides its moment (scheduler/tasktrigger.h):
    // one of "none", "cpuidle", "inactive", "process", "battery", "network",
    // or empty, where `waitidle` alone decides as in files written before.
    QString waitfor;     // timer_waitfor
    int waitaway = 0;    // timer_waitaway: seconds without input
    int waitpid = 0;     // timer_waitpid
    QString waitprocess; // timer_waitprocess: its name, as shown
    QString waitstart;   // timer_waitprocessstart: where it began (platform/processwatch.h)
    int waitbattery = 0; // timer_waitbattery: percent
    int waitkibps = 0;   // timer_waitkibps: KiB/s received and sent
    int waitquiet = 0;   // timer_waitquiet: seconds below that
    // The moment came and the task waits for one of the triggers above; so
    // a restart goes on waiting instead of passing the grace check again.
    bool waiting = false; // timer_waiting

    bool operator==(const ScheduledTask&) const = default;
};

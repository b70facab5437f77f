// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/scheduledtask.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

// What a due task waits for before it runs: nothing, an idle CPU (the CPU
// meter's rule), or an event the system tells of: the user away for a time,
// a process ending, the battery falling to a level, the network gone quiet.
enum class TaskTrigger { Nothing, CpuIdle, UserAway, ProcessEnd, BatteryLow, NetworkQuiet };

// The task's trigger: `waitfor` when it names one, else `waitidle` (a file
// written before `waitfor` came, or a task armed as before).
TaskTrigger taskTrigger(const ScheduledTask& task);
// Sets `waitfor` and keeps `waitidle` true exactly for the CPU idle, so that
// a program reading only `waitidle` sees the CPU idle as it was armed.
void setTaskTrigger(ScheduledTask& task, TaskTrigger trigger);

// The stored words of `waitfor`: "none", "cpuidle", "inactive", "process",
// "battery", "network".
QString triggerWord(TaskTrigger trigger);
std::optional<TaskTrigger> triggerFromWord(const QString& word);

// Whether the trigger is one of the system's events (not nothing, not the CPU).
inline bool isEventTrigger(TaskTrigger trigger) {
    return trigger != TaskTrigger::Nothing && trigger != TaskTrigger::CpuIdle;
}

// A duration for people: "45 s", "30 min", "1 h 30 min", "2 h".
QString durationText(int seconds);

// What the task's trigger waits for, after "waiting for ": "the user to be
// away 30 min", "'rsync' (pid 4242) to end", "the battery to fall to 10 %",
// "the network to be quiet (below 10 KiB/s for 5 min)", "CPU idle state".
QString awaitedText(const ScheduledTask& task);

// Why the trigger's values can't be armed, or empty: a time of zero or less,
// a percent outside 1..99, a rate of zero or less, no process.
QString triggerProblem(const ScheduledTask& task);

// A process given by number or by name, found among the user's processes.
struct ProcessPick {
    int pid = 0;
    QString name;
    QString start;   // platform/processwatch.h
    QString problem; // why none could be picked, or empty
};
// `text` is a number (a process of the user's, or any process that exists)
// or a name that exactly one of the user's processes has.
ProcessPick pickProcess(const QString& text);

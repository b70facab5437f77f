// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

struct ScheduledTask;

// How a task scheduled from outside the program is to run, beside its
// command and moment: the fields of the timer dialog other than those two.
// A new option is a field here, a row in scheduleoptions.cpp's table and a
// line in applyScheduleOptions; the callers stay as they are.
struct ScheduleOptions {
    int warning = 0;          // "warning": seconds of the confirmation countdown, 0 none
    QString wait;             // "wait": "" none, "cpuidle" until the CPU is idle, or "inactive",
                              // "process", "battery", "network" (the options below)
    bool execDelayed = false; // "execdelayed": run however late the program gets to it
    int inactive = 0;         // "inactive": seconds without input, for "inactive"
    QString process;          // "process": a pid or a process name of the user's, for "process"
    int battery = 0;          // "battery": percent, 1 to 99, for "battery" (at or below)
    int kibps = 0;            // "kibps": KiB/s received and sent, for "network"
    int quiet = 300;          // "quiet": seconds below that, for "network"

    bool operator==(const ScheduleOptions&) const = default;
};

// A task to arm: the command line as the timer dialog stores it ("zol
// shutdown", or any command line) and its moment in seconds since the epoch.
struct ScheduleRequest {
    QString command;
    qint64 moment = 0;
    ScheduleOptions options;
};

// Why a request was not armed; nothing changed then.
enum class ScheduleError {
    None,
    EmptyCommand,  // no command line
    PastMoment,    // the moment is not in the future
    BadMoment,     // the moment is no date the program can keep
    UnknownOption, // an option of no known name
    BadType,       // an option of the wrong type
    BadValue,      // an option of the right type but a value it can't take
};

struct ScheduleOutcome {
    ScheduleError error = ScheduleError::None;
    QString message; // for the caller, in English; empty when armed

    bool ok() const { return error == ScheduleError::None; }
};

// The error's name in the bus's and the broker's answers ("PastMoment").
const char* scheduleErrorName(ScheduleError error);

// Reads `values` (an option name to its value, as the session bus's a{sv}
// or a JSON object brings them) into `options`, which keeps its values for
// the names not given. Integers may come in any integral type (a JSON
// number without a fraction included).
ScheduleOutcome readScheduleOptions(const QVariantMap& values, ScheduleOptions& options);

// The task's fields that the options set, as the timer dialog sets them.
void applyScheduleOptions(const ScheduleOptions& options, ScheduledTask& task);

// The wait's values checked and its process found among the user's own, as
// the timer dialog does at Start (scheduler/tasktrigger.h), after
// applyScheduleOptions(): BadValue with the reason, nothing to arm, when a
// value is missing or out of range or the process is none or several.
ScheduleOutcome settleScheduleWait(ScheduledTask& task);

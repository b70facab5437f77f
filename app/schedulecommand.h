// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// "zol schedule", "zol cancel" and "zol status": the running tray program's
// task from the command line, over its session bus interface (app/busapi.h).
// No Qt, as for the verbs. Exit codes: 0 done, 1 no tray program answers
// (or it refused), 2 bad input (nothing changed), 3 no task is armed
// (status and cancel).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kExitNoProgram = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitNoTask = 3;

// Whether `word` (argv[1]) is one of these commands.
bool isTaskCommand(std::string_view word);

// The words after "schedule" read: the command line as the timer dialog
// stores it ("zol <verb>", or the words after "--", each quoted where the
// launcher would split it), its moment in seconds since the epoch, the
// warning's seconds and whether it waits for an idle CPU; or what is wrong.
struct ScheduleArguments {
    std::string command;
    std::int64_t moment = 0;
    std::uint32_t warning = 0;
    bool whenIdle = false;
    // What it waits for once due besides an idle CPU, as the bus's "wait"
    // option names it ("inactive", "process", "battery", "network"; empty
    // for none), and that wait's value.
    std::string wait;
    std::uint32_t inactive = 0; // --when-inactive: seconds without input
    std::string process;        // --when-process-ends: a pid or a name
    std::uint32_t battery = 0;  // --when-battery-below: percent (at or below)
    std::uint32_t kibps = 0;    // --when-network-quiet: KiB/s,
    std::uint32_t quiet = 0;    // for so many seconds (5 minutes unless given)
};
struct ParsedSchedule {
    std::optional<ScheduleArguments> arguments;
    std::string error; // when there are none
};
ParsedSchedule parseScheduleArguments(const std::vector<std::string>& words, std::int64_t now);

// The line "zol status" writes: the state, the local date and time, the
// command ("armed 2027-01-04 18:30:00 zol shutdown"); "none" without a task.
// A line break in the command is written as \n (a carriage return as \r),
// so that the task stays one line.
std::string statusLine(const std::string& state, std::int64_t moment, const std::string& command);

// Runs argv[1] (one of these commands) with the rest of argv; its exit code.
int runTaskCommand(int argc, const char* const* argv);

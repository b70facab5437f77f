// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/usertext.h"

#include <string>
#include <vector>

// Starting command lines (UTF-8). No Qt: the verb path uses these too.

// Starts the whole command line and returns at once; the first word names the
// program (looked for in the executable's own folder first, then on PATH),
// the rest are its arguments, split by the quoting rules of the POSIX shell
// (platform/process.h): "/opt/my tool/run" -x, sh -c 'touch /tmp/x'. A
// command line that can't be started (a quote left open, a program that
// isn't there) starts nothing: why is written to standard error and
// returned, so that the caller can tell the user; empty when it started.
// Command lines longer than 260 characters are passed whole.
std::string runProgram(const std::string& commandLine); // (runprogram)

// A command line that runs the program at `path` (a program picked in a file
// dialog), split back into that one word by runProgram: as it is when
// nothing in it is special there, else in double quotes with \ " $ ` escaped.
std::string programCommandLine(const std::string& path);

// Who asked the tray program to start a command line: told to the command in
// its environment (kStarterVariable), so that a "zol <verb>" it starts knows
// whether the user is at the screen to answer a password prompt, and that
// nobody reads its standard error.
enum class Starter {
    User,  // a hot key, the tray icon's double click ("user")
    Timer, // the scheduled task, the timer dialog ("timer")
};
inline constexpr const char* kStarterVariable = "ZOL_STARTED_BY";
// Why it could not be started is returned for translation where it is shown.
platform::UserText runProgram(const std::string& commandLine, Starter starter);

// For a verb: the tray program started it, and how. Empty when it did not
// (a terminal, a script), "user" or "timer" otherwise.
std::string startedBy();
// For a verb: the user asked at the screen, so polkit may ask for a
// password: started by a hot key or the tray icon, or typed at a terminal.
bool startedAtScreen();

// Runs a console tool hidden, with no standard input, waits for it to end and
// hands back what it wrote to standard output and standard error as lines
// (UTF-8). Both lists are cleared first; when the tool can't be started both
// stay empty. The same list may be passed for both: it then ends up holding
// the standard-error lines. A busy indicator (see setBusyIndicator) is shown
// while it runs. (runcaptured)
void runCaptured(const std::string& commandLine, std::vector<std::string>& outputLines,
                 std::vector<std::string>& errorLines);

// The tool output decoded into lines: a byte-order mark (UTF-16 LE FF FE,
// UTF-16 BE FE FF, UTF-8 EF BB BF) chooses the encoding and is dropped,
// otherwise the locale's character set is used; lines end at CR LF, a lone LF
// or a lone CR; a final break adds no empty line; a NUL ends the text.
std::vector<std::string> decodeOutputLines(const std::string& bytes);

// Called with true before runCaptured starts its tool and with false when it
// has ended. The tray program installs one that shows the busy cursor
// (power/launcherqt.h); by default there is none.
using BusyIndicator = void (*)(bool busy);
void setBusyIndicator(BusyIndicator indicator);

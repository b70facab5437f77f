// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// The single-instance rule for a start of the tray program: one tray program
// per user (platform/instance.h says where its lock and socket live).
struct SingleInstance {
    enum class Outcome {
        Start,   // the lock is this process's: it becomes the tray program
        Running, // another one runs (asked to show its window when `askToShow`)
        Refused, // no safe place for the lock: `problem` says why
    };
    Outcome outcome = Outcome::Refused;
    // Start: the socket on which later starts ask to show the window; -1
    // when it could not be made (the program runs all the same).
    int showRequests = -1;
    // Refused: why. Start: why there is no socket, when there is none.
    // Running: why the running one could not be asked to show its window;
    // empty when it was asked (or nothing was asked).
    std::string problem;
};

// `askToShow`: a start of the tray program by the user (no parameter), which
// brings the running program's main window forward; other command lines
// that start no verb end silently. `folder` replaces the lock's folder (tests).
SingleInstance singleInstanceCheck(bool askToShow, const std::string& folder = {});

// The request that shows the main window.
inline constexpr const char* kShowRequest = "show";

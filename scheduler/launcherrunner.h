// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scheduler/programrunner.h"

#include "power/launcher.h"

#include <functional>

// Starts command lines with the program's launcher, telling them who asked
// (the timer's, or the user's at the screen: a hot key, the tray icon).
class LauncherRunner : public ProgramRunner {
public:
    explicit LauncherRunner(Starter starter = Starter::Timer) : m_starter(starter) {}
    void runProgram(const QString& commandLine) override;

    // Told a command line that could not be started, and why (to be
    // translated where it is shown).
    std::function<void(const QString& commandLine, const platform::UserText& problem)> cannotStart;

private:
    Starter m_starter;
};

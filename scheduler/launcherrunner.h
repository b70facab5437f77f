#pragma once

#include "scheduler/programrunner.h"

#include <functional>

// Starts command lines with the program's launcher.
class LauncherRunner : public ProgramRunner {
public:
    void runProgram(const QString& commandLine) override;

    // Told a command line that could not be started, and why.
    std::function<void(const QString& commandLine, const QString& problem)> cannotStart;
};

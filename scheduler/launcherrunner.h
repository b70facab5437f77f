#pragma once

#include "scheduler/programrunner.h"

// Starts command lines with the program's launcher.
class LauncherRunner : public ProgramRunner {
public:
    void runProgram(const QString& commandLine) override;
};

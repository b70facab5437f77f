#pragma once

#include <QString>

// Starts one command line and forgets it; a failed start reports nothing.
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    virtual void runProgram(const QString& commandLine) = 0;
};

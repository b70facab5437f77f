// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Starts one command line and forgets it; a start that fails is the
// runner's to tell.
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    virtual void runProgram(const QString& commandLine) = 0;
};

#include "scheduler/launcherrunner.h"

#include "power/launcher.h"

void LauncherRunner::runProgram(const QString& commandLine) {
    ::runProgram(commandLine.toStdString());
}

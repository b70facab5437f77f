#include "scheduler/launcherrunner.h"

#include "power/launcher.h"

void LauncherRunner::runProgram(const QString& commandline) {
    ::runProgram(commandline.toStdString());
}

#include "scheduler/launcherrunner.h"

#include "power/launcher.h"

void LauncherRunner::runprogram(const QString& commandline) {
    ::runProgram(commandline.toStdString());
}

#include "scheduler/launcherrunner.h"

#include "power/launcher.h"

void LauncherRunner::runProgram(const QString& commandLine) {
    const std::string problem = ::runProgram(commandLine.toStdString(), m_starter);
    if (!problem.empty() && cannotStart)
        cannotStart(commandLine, QString::fromStdString(problem));
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "scheduler/launcherrunner.h"

#include "core/logcategories.h"
#include "power/launcher.h"

void LauncherRunner::runProgram(const QString& commandLine) {
    const platform::UserText problem = ::runProgram(commandLine.toStdString(), m_starter);
    if (problem.empty())
        return;
    qCDebug(lcScheduler, "%s command \"%s\" did not start: %s",
            m_starter == Starter::Timer ? "the timer's" : "the user's", qUtf8Printable(commandLine),
            problem.english().c_str());
    if (cannotStart)
        cannotStart(commandLine, problem);
}

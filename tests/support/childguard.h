// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <csignal>
#include <sys/prctl.h>

// Makes a QProcess's child get SIGTERM when the test process dies, however it
// dies, so no fixture outlives its test.
inline void endWithThisProcess(QProcess& process) {
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

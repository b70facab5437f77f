// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/launcherqt.h"

#include "power/launcher.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

void busyCursor(bool busy) {
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

void installBusyCursor() {
    setBusyIndicator(&busyCursor);
}

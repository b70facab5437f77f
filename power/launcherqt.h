// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Makes runCaptured() show the busy cursor over the whole application while
// its tool runs. Called once by the tray program after its QApplication exists.
void installBusyCursor();

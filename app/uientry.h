// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The entry points of libzol_ui.so, the program's Qt user interface, which
// build/zol loads with dlopen() only for the tray program and "showmessage",
// so that the verbs never load Qt. Both return when their windows are closed.
#define ZOL_UI_EXPORT __attribute__((visibility("default")))

extern "C" {
// Shows `text` (UTF-8) in a plain modal message box with an OK button.
ZOL_UI_EXPORT int zol_ui_showmessage(int argc, char** argv, const char* text);
// Runs the tray program until its main window has closed. `showRequests`:
// the listening socket on which later starts ask to show the main window
// (platform/instance.h), or -1.
ZOL_UI_EXPORT int zol_ui_tray(int argc, char** argv, int showRequests);
}

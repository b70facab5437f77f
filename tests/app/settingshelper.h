// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// A child process of the test program that runs one settings operation as a
// user who may not write the machine-wide settings: as root it gives up its
// rights (becomes "nobody") first, since root may write any file.
//
//   load                 prints "location=<file>", "error=<message>", "pp_1=<text>"
//   unreadable           the per-user file made unreadable (mode 000), loaded,
//                        saved with pp_2 changed, made readable, saved again;
//                        prints what was loaded, each save and each notice
//   apply <option> <pp_1> applystartupoption with these values; prints
//                        "saved=<0|1>", "message=<text>"
int settingsHelperMain(int argc, char** argv);

// Runs the helper with `arguments` in `environment`; its output lines.
QStringList runSettingsHelper(const QStringList& arguments, const QProcessEnvironment& environment);

// The uid the helper gives its per-user files to: "nobody" when the test
// runs as root (the helper then gives up its rights), else -1 (no change).
int helperOwner();

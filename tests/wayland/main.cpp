// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testrunner.h"

#include <QGuiApplication>

// Wayland sessions: the desktop portal's screenshots and global shortcuts
// against a mock portal on a private session bus (dbus), and the tray
// program on a headless weston (wayland).
//   test_wayland [TestClass...] [QtTest options]
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    return runTests(argc, argv);
}

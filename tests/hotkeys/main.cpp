// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testrunner.h"

#include <QCoreApplication>

// "test_hotkeys TestHotkeyTable [QtTest options]" runs one class; without a
// class name every class runs except those that need an X server.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runTests(argc, argv);
}

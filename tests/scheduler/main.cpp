// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testrunner.h"

#include <QApplication>

// test_scheduler [QtTest options]: the logic and window tests (offscreen,
// set by ctest); test_scheduler TestSchedulerEndToEnd: the end-to-end test,
// which runs only when named.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runTests(argc, argv);
}

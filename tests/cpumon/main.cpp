// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testrunner.h"

#include <QApplication>

// The logic tests need no display; the window tests run on the offscreen
// platform that ctest sets. "test_cpumon TestCpuMeter [QtTest options]" runs
// one class; without a class name every class runs.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runTests(argc, argv);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The power subsystem's test program: "test_power TestLauncher [QtTest
// options]" runs one class, so CTest can label them apart; without a class
// name every class runs.

#include "tests/support/testrunner.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runTests(argc, argv);
}

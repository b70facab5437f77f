// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry's test program: "test_entry TestVerbs [QtTest options]"
// runs one class, so CTest can label them apart; without a class name every
// class runs.

#include "tests/support/testrunner.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runTests(argc, argv);
}

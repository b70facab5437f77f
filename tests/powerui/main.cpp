// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testrunner.h"

#include <QApplication>

// Logic, mock-bus and view tests of the battery display and the power
// plans; the views run on the offscreen platform that ctest sets.
//   test_powerui [TestClass...] [QtTest options]
// runs the named test classes only (all without names).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runTests(argc, argv);
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testrunner.h"

#include <QApplication>

// The shared widgets' and icons' test program, on the offscreen platform
// that ctest sets:
//   test_ui [TestClass...] [QtTest options]
// runs the named test classes only (all without names).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runTests(argc, argv);
}

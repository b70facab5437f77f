// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testrunner.h"

#include <QApplication>

// The dialog tests run on the offscreen platform that ctest sets.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runTests(argc, argv);
}

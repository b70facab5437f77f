// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testrunner.h"

#include <QApplication>

// The logic and file tests need no display; the save dialog runs on the
// offscreen platform that ctest sets; the capture tests start their own X
// servers ("test_screenshot TestScreenCapture", a ctest entry of its own).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runTests(argc, argv);
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/app/settingshelper.h"
#include "tests/support/testrunner.h"

#include <QApplication>

#include <cstring>

// "test_app --settings-helper ..." is the child process the settings tests
// start to act as a user without the right to write the machine-wide file.
// Otherwise the logic tests need no display; the window tests run on the
// offscreen platform that ctest sets.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--settings-helper") == 0)
        return settingsHelperMain(argc, argv);
    QApplication app(argc, argv);
    return runTests(argc, argv);
}

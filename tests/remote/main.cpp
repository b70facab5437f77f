// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testrunner.h"

#include <QCoreApplication>

// No display needed: the server runs in this process's event loop.
// "test_remote TestHttpServer [QtTest options]" runs one class; without a
// class name every class runs.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runTests(argc, argv);
}

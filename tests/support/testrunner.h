// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>
#include <memory>

// The test classes of one test program, each registered by its own file:
//
//     static RegisterTest<TestCpuMeter> registered;
//
// and a main() that makes the application object the classes need and
// returns runTests(argc, argv). The program then takes
//
//     test_x [TestClass...] [QtTest options]
//
// and runs the named classes, or, without a name, every class except those
// registered to run only when named (RegisterTest<T>(TestRun::WhenNamed):
// a slow end-to-end class with a ctest entry of its own).
enum class TestRun { Always, WhenNamed };

void registerTest(const char* classname, std::function<std::unique_ptr<QObject>()> make, TestRun run);

template <class T> struct RegisterTest {
    explicit RegisterTest(TestRun run = TestRun::Always) {
        registerTest(
            T::staticMetaObject.className(), [] { return std::make_unique<T>(); }, run);
    }
};

// Runs the chosen classes in the order they were registered; 0 when every
// one passed, 1 when one failed or none was chosen.
int runTests(int argc, char** argv);

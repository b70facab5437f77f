#include "tests/cpumon/testlist.h"

#include <QApplication>
#include <QTest>

std::vector<TestFactory>& testlist() {
    static std::vector<TestFactory> list;
    return list;
}

// The logic tests need no display; the window tests run on the offscreen
// platform that ctest sets.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    for (const TestFactory& make : testlist()) {
        std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

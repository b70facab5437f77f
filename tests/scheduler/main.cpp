#include "tests/scheduler/testlist.h"

#include <QApplication>
#include <QTest>

std::vector<SchedulerTestFactory>& schedulertests()
{
    static std::vector<SchedulerTestFactory> list;
    return list;
}

// The logic tests need no display; the window tests run on the offscreen
// platform that ctest sets.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    for (const SchedulerTestFactory& make : schedulertests()) {
        std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

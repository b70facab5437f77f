#include "tests/scheduler/testlist.h"

#include <QApplication>
#include <QTest>

#include <cstring>

std::vector<SchedulerTest>& schedulertests() {
    static std::vector<SchedulerTest> list;
    return list;
}

// test_scheduler [--endtoend] [QtTest options]: the logic and window tests
// (offscreen, set by ctest), or the end-to-end test alone.
int main(int argc, char** argv) {
    SchedulerTestGroup group = SchedulerTestGroup::Unit;
    if (argc > 1 && std::strcmp(argv[1], "--endtoend") == 0) {
        group = SchedulerTestGroup::EndToEnd;
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    QApplication app(argc, argv);
    int failures = 0;
    for (const SchedulerTest& test : schedulertests()) {
        if (test.group != group)
            continue;
        std::unique_ptr<QObject> object = test.make();
        failures += QTest::qExec(object.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

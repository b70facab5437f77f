#include "tests/powerui/powertests.h"

#include <QApplication>
#include <QTest>

std::vector<PowerTestFactory>& powertests() {
    static std::vector<PowerTestFactory> list;
    return list;
}

// Logic, mock-bus and view tests of the battery display and the power
// plans; the views run on the offscreen platform that ctest sets.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    for (const PowerTestFactory& make : powertests()) {
        std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

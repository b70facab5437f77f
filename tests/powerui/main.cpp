#include "tests/powerui/powertests.h"

#include <QApplication>
#include <QTest>
#include <algorithm>

std::vector<PowerTestFactory>& powertests() {
    static std::vector<PowerTestFactory> list;
    return list;
}

// Logic, mock-bus and view tests of the battery display and the power
// plans; the views run on the offscreen platform that ctest sets.
//   test_powerui [TestClass...] [QtTest options]
// runs the named test classes only (all without names).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    for (const PowerTestFactory& make : powertests())
        tests.push_back(make());
    QStringList chosen;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const bool isclass = std::any_of(tests.begin(), tests.end(), [&](const auto& t) {
            return arg == QLatin1String(t->metaObject()->className());
        });
        if (isclass)
            chosen << arg;
        else
            rest.push_back(argv[i]);
    }
    int failures = 0;
    for (const auto& test : tests) {
        if (chosen.isEmpty() || chosen.contains(QLatin1String(test->metaObject()->className())))
            failures += QTest::qExec(test.get(), int(rest.size()), rest.data());
    }
    return failures == 0 ? 0 : 1;
}

#include "tests/app/settingshelper.h"
#include "tests/app/testlist.h"

#include <QApplication>
#include <QTest>

#include <cstring>

std::vector<AppTestFactory>& apptests() {
    static std::vector<AppTestFactory> list;
    return list;
}

// "test_app --settings-helper ..." is the child process the settings tests
// start to act as a user without the right to write the machine-wide file.
// Otherwise the logic tests need no display; the window tests run on the
// offscreen platform that ctest sets.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--settings-helper") == 0)
        return settingshelpermain(argc, argv);
    QApplication app(argc, argv);
    int failures = 0;
    for (const AppTestFactory& make : apptests()) {
        std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

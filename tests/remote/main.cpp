#include "tests/remote/testlist.h"

#include <QCoreApplication>
#include <QTest>

std::vector<TestFactory>& testlist() {
    static std::vector<TestFactory> list;
    return list;
}

// No display needed: the server runs in this process's event loop.
// "test_remote TestHttpServer [QtTest options]" runs one class; without a
// class name every class runs.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    int failures = 0;
    bool ranany = false;
    for (const TestFactory& make : testlist()) {
        std::unique_ptr<QObject> test = make();
        QByteArray name = test->metaObject()->className();
        if (!only.isEmpty() && only.startsWith("Test") && only != name)
            continue;
        ranany = true;
        if (only == name) {
            std::vector<char*> rest{argv[0]};
            rest.insert(rest.end(), argv + 2, argv + argc);
            failures += QTest::qExec(test.get(), int(rest.size()), rest.data());
        } else {
            failures += QTest::qExec(test.get(), argc, argv);
        }
    }
    return failures == 0 && ranany ? 0 : 1;
}

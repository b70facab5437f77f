// The program entry's test program. The first argument picks a group
// ("vocabulary", "singleinstance", "verbs", "showmessage"; all without),
// so CTest can label them apart; the rest go to QtTest.

#include "tst_entry.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString only;
    if (argc > 1 && argv[1][0] != '-') {
        only = QString::fromLatin1(argv[1]);
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    int failed = 0;
    auto run = [&](const char* name, QObject&& test) {
        if (only.isEmpty() || only == QLatin1String(name))
            failed += QTest::qExec(&test, argc, argv);
    };
    run("vocabulary", TestVocabulary());
    run("singleinstance", TestSingleInstance());
    run("verbs", TestVerbs());
    run("showmessage", TestShowMessage());
    return failed;
}

// The power subsystem's test program. Without arguments it runs every test
// class; "launcher", "actions" or "qt" as the first argument runs one (the rest
// go to QtTest), so CTest can label them apart.

#include "tst_launcher.h"
#include "tst_poweractions.h"
#include "tst_powerqt.h"

#include <QCoreApplication>
#include <QTest>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString only;
    if (argc > 1 && (qstrcmp(argv[1], "launcher") == 0 || qstrcmp(argv[1], "actions") == 0 ||
                     qstrcmp(argv[1], "qt") == 0)) {
        only = QString::fromLatin1(argv[1]);
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    int failed = 0;
    if (only.isEmpty() || only == "launcher") {
        TestLauncher t;
        failed += QTest::qExec(&t, argc, argv);
    }
    if (only.isEmpty() || only == "actions") {
        TestPowerActions t;
        failed += QTest::qExec(&t, argc, argv);
    }
    if (only.isEmpty() || only == "qt") {
        TestPowerQt t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed;
}

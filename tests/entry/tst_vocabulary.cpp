// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_entry.h"

#include "app/commandlist.h"
#include "app/verbs.h"
#include "platform/process.h"
#include "power/powercommands.h"
#include "tests/support/testrunner.h"

#include <QTest>

void TestVocabulary::commandlistInOrder() {
    const std::vector<std::string> expected = {
        "zol showmessage Hello, World!",
        "zol shutdown",
        "zol restart",
        "zol sleep",
        "zol hibernate",
        "zol screensaver",
        "zol turnscreenoff",
        "zol powersettings",
        "zol logoff",
        "zol lockworkstation",
        "zol switchuser",
        "zol forceshutdown",
        "zol forcerestart",
        "zol forcelogoff",
        "zol abortshutdown",
    };
    QCOMPARE(commandList(), expected);
    // Every entry but the first starts a verb of the table.
    for (size_t i = 1; i < commandList().size(); ++i)
        QVERIFY(findVerb(commandList()[i].substr(4)));
}

void TestVocabulary::verbsMatchExactly_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("order"); // position in the table, -1 for the tray program
    const char* const verbs[] = {"shutdown",        "restart",       "sleep",         "hibernate",     "logoff",
                                 "lockworkstation", "switchuser",    "turnscreenoff", "forceshutdown", "forcerestart",
                                 "forcelogoff",     "abortshutdown", "screensaver",   "powersettings", "showmessage"};
    for (int i = 0; i < 15; ++i)
        QTest::newRow(verbs[i]) << verbs[i] << i;
    QTest::newRow("no parameter") << "" << -1;
    QTest::newRow("other case") << "Shutdown" << -1;
    QTest::newRow("misspelt") << "shutdwon" << -1;
    QTest::newRow("trailing blank") << "shutdown " << -1;
    QTest::newRow("screenshot word") << "jpgscreenshot" << -1;
    QTest::newRow("remote word") << "powerplan1" << -1;
}

void TestVocabulary::verbsMatchExactly() {
    QFETCH(QString, word);
    QFETCH(int, order);
    const Verb* verb = findVerb(word.toStdString());
    QCOMPARE(verb ? int(verb - verbTable().data()) : -1, order);
    QCOMPARE(verbTable().size(), size_t(15));
}

// A power command is found by its id and by its verb, and the verb carries
// out that command.
void TestVocabulary::powerCommandsByIdAndVerb() {
    QCOMPARE(powerCommands().size(), size_t(14));
    for (const PowerCommand& command : powerCommands()) {
        QCOMPARE(&powerCommand(command.id), &command);
        const Verb* verb = findVerb(command.verb);
        QVERIFY2(verb && verb->command == &command, command.verb);
    }
}

void TestVocabulary::showmessageText_data() {
    // Whole command lines as the scheduler or a hot key starts them.
    QTest::addColumn<QString>("commandline");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("words") << "zol showmessage Hello, World!" << true << " Hello, World!";
    QTest::newRow("one quoted parameter") << "zol showmessage \"Hello, World!\"" << true << " Hello, World!";
    QTest::newRow("runs of blanks separate") << "zol showmessage a  b" << true << " a b";
    QTest::newRow("empty parameter") << "zol showmessage \"\"" << true << " ";
    QTest::newRow("alone") << "zol showmessage" << false << "";
    QTest::newRow("alone with blanks") << "zol showmessage   " << false << "";
}

void TestVocabulary::showmessageText() {
    QFETCH(QString, commandline);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    platform::UserText problem;
    const std::vector<std::string> words = platform::splitCommandLine(commandline.toStdString(), problem);
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    const auto got = showMessageText(int(argv.size()), argv.data());
    QCOMPARE(got.has_value(), shown);
    if (shown)
        QCOMPARE(QString::fromStdString(*got), text);
}

static RegisterTest<TestVocabulary> registered;

// SPDX-License-Identifier: GPL-3.0-or-later
// The hot keys of the running program against a recording grabber: what is
// registered when, the messages of refused entries and of a broken `hk`,
// and what a press starts.

#include "fakehotkeygrabber.h"
#include "hotkeys/hotkeybindings.h"
#include "tests/support/testrunner.h"

#include <QTest>

namespace {

using Grab = platform::HotkeyGrab;

struct Rig {
    FakeHotkeyGrabber grabber;
    QStringList messages, errors, started, screenshots;
    HotkeyBindings bindings{grabber, HotkeyBindings::Services{
                                         [this](const QString& text) { messages << text; },
                                         [this](const QString& message) { errors << message; },
                                         [this](const QString& commandline) { started << commandline; },
                                         [this](HotkeyBindings::Screenshot format) {
                                             screenshots << (format == HotkeyBindings::Screenshot::Jpg ? "jpg" : "bmp");
                                         }}};
};

const QString kThree = QStringLiteral("2 65\tNotes\tnotepad.exe\r3 116\tOff\tzol shutdown\r4 66\tThird\tthird\r");

} // namespace

class TestHotkeyBindings : public QObject {
    Q_OBJECT

private slots:
    void startRegistersEveryEntryByItsIndex() {
        Rig rig;
        rig.bindings.start(kThree);
        QCOMPARE(rig.grabber.registered,
                 (std::map<int, std::pair<int, int>>{{0, {2, 65}}, {1, {3, 116}}, {2, {4, 66}}}));
        QVERIFY(rig.messages.isEmpty());
        QVERIFY(rig.errors.isEmpty());
    }

    // One box per refused entry; the others are registered, the refused
    // ones stay in the table.
    void refusedEntriesToldOneByOne_data() {
        QTest::addColumn<Grab>("refusal");
        QTest::newRow("held by another program") << Grab::Taken;
        QTest::newRow("no such key") << Grab::NoKey;
        QTest::newRow("unknown modifier flags") << Grab::BadModifiers;
    }
    void refusedEntriesToldOneByOne() {
        QFETCH(Grab, refusal);
        Rig rig;
        rig.grabber.answers[65] = refusal;
        rig.grabber.answers[66] = refusal;
        rig.bindings.start(kThree);
        QCOMPARE(rig.messages, QStringList({"Unable to register hotkey Notes\r\nnotepad.exe",
                                            "Unable to register hotkey Third\r\nthird"}));
        QCOMPARE(rig.grabber.registered, (std::map<int, std::pair<int, int>>{{1, {3, 116}}}));
        QCOMPARE(rig.bindings.table().size(), 3);
        rig.bindings.hotkeyPressed(2);
        QCOMPARE(rig.started, QStringList{"third"}); // a press the platform would not send
    }

    // Without any display to register with, the user hears it once.
    void noDisplayToldOnce() {
        Rig rig;
        for (int vk : {65, 66, 116})
            rig.grabber.answers[vk] = Grab::Unavailable;
        rig.bindings.start(kThree);
        rig.bindings.registerHotkeys();
        QCOMPARE(rig.messages, QStringList{"Hot keys need an X11 display: none of them is active."});
    }

    // A broken `hk` at start: the records before the broken one are kept
    // and registered, the conversion error is shown once, after them.
    void brokenTextKeepsWhatCameBefore() {
        Rig rig;
        rig.grabber.answers[65] = Grab::Taken;
        rig.bindings.start(QStringLiteral("2 65\tNotes\tnotepad.exe\r3 116\tOff\tzol shutdown\r3 x\tBad\tbad\r"
                                          "4 66\tAfter\tafter\r"));
        QCOMPARE(rig.bindings.table().size(), 2);
        QCOMPARE(rig.grabber.registered, (std::map<int, std::pair<int, int>>{{1, {3, 116}}}));
        QCOMPARE(rig.messages, QStringList{"Unable to register hotkey Notes\r\nnotepad.exe"});
        QCOMPARE(rig.errors, QStringList{"''x'' is not a valid integer value"});
    }

    void pressStartsItsCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<QStringList>("screenshots");
        const QStringList none;
        QTest::newRow("command as stored")
            << "\"/opt/My Tool/run\"  --Arg X" << QStringList{"\"/opt/My Tool/run\"  --Arg X"} << none;
        QTest::newRow("built-in verb") << "zol shutdown" << QStringList{"zol shutdown"} << none;
        QTest::newRow("JPG") << "zol jpgscreenshot" << none << QStringList{"jpg"};
        QTest::newRow("JPG, any case") << "ZOL JpgScreenshot" << none << QStringList{"jpg"};
        QTest::newRow("BMP, any case") << "Zol BMPSCREENSHOT" << none << QStringList{"bmp"};
        QTest::newRow("a word after it") << "zol jpgscreenshot now" << QStringList{"zol jpgscreenshot now"} << none;
        QTest::newRow("two blanks") << "zol  bmpscreenshot" << QStringList{"zol  bmpscreenshot"} << none;
        QTest::newRow("a blank after it") << "zol bmpscreenshot " << QStringList{"zol bmpscreenshot "} << none;
    }
    void pressStartsItsCommand() {
        QFETCH(QString, command);
        QFETCH(QStringList, started);
        QFETCH(QStringList, screenshots);
        Rig rig;
        rig.bindings.replaceTable({makeHotkey(2, 65, "first", "first"), makeHotkey(4, 66, "caption", command)});
        rig.bindings.hotkeyPressed(1);
        QCOMPARE(rig.started, started);
        QCOMPARE(rig.screenshots, screenshots);
    }

    void pressOfAnIdNotInTheTableIgnored() {
        Rig rig;
        rig.bindings.hotkeyPressed(0);
        rig.bindings.start(kThree);
        rig.bindings.hotkeyPressed(3);
        rig.bindings.hotkeyPressed(-1);
        QVERIFY(rig.started.isEmpty());
    }

    // While the configuration dialog is open nothing is registered; its OK
    // brings the new table (texts cut) and `hk`, its closing registers the
    // table as it then stands.
    void configurationDialogRoundTrip() {
        Rig rig;
        rig.bindings.start(kThree);
        rig.bindings.unregisterHotkeys();
        QVERIFY(rig.grabber.registered.empty());
        const QString hk = rig.bindings.replaceTable({{67, 8, QString(60, u'c'), "new"}});
        QCOMPARE(hk, QStringLiteral("8 67\t") + QString(50, u'c') + QStringLiteral("\tnew\r"));
        QVERIFY(rig.grabber.registered.empty());
        rig.bindings.registerHotkeys();
        QCOMPARE(rig.grabber.registered, (std::map<int, std::pair<int, int>>{{0, {8, 67}}}));
        // The empty list: no text, nothing registered.
        QCOMPARE(rig.bindings.replaceTable({}), QString());
        rig.bindings.registerHotkeys();
        QVERIFY(rig.grabber.registered.empty());
    }
};

static RegisterTest<TestHotkeyBindings> registered;

#include "tst_hotkeybindings.moc"

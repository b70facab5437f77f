// SPDX-License-Identifier: GPL-3.0-or-later
// The hot keys on a real X server: combinations pressed with xdotool start
// their command lines (marker files), whatever NumLock and CapsLock say; a
// combination another client holds is refused with its message while the
// others work; an unregistered table leaves the keys to others; and the
// tray program registers what its settings hold.

#include "app/settingsstore.h"
#include "childguard.h"
#include "hotkeys/hotkeybindings.h"
#include "imagecompare.h"
#include "platform/hotkeygrabber.h"
#include "power/launcher.h"
#include "screenpattern.h"
#include "tests/app/xdgtree.h"
#include "tests/support/testrunner.h"
#include "xkbdata.h"
#include "xvfb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <X11/keysym.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <memory>
#include <optional>

namespace {

// Another program on the same display: it grabs a combination first and
// counts the presses that reach it.
class OtherClient {
public:
    explicit OtherClient(const QString& display)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr)),
          m_symbols(xcb_key_symbols_alloc(m_connection)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~OtherClient() {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }

    // False when the server refuses it.
    bool grab(xcb_keysym_t keysym, std::uint16_t modifiers) {
        xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        xcb_generic_error_t* error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 0, m_root, modifiers, keycodes ? keycodes[0] : 0,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(keycodes);
        const bool granted = !error;
        std::free(error);
        return granted;
    }
    // Let go once the server has done so: requests of two clients are taken
    // in no fixed order, so a grab sent by another after this one returns
    // finds the keys free.
    void ungrabAll() {
        std::free(xcb_request_check(m_connection,
                                    xcb_ungrab_key_checked(m_connection, XCB_GRAB_ANY, m_root, XCB_MOD_MASK_ANY)));
    }
    int presses() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
                ++m_presses;
            std::free(event);
        }
        return m_presses;
    }

private:
    xcb_connection_t* m_connection;
    xcb_key_symbols_t* m_symbols;
    xcb_window_t m_root = 0;
    int m_presses = 0;
};

constexpr std::uint16_t kControlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

// The tray program, ended with the test.
struct TrayProgram {
    TrayProgram() { defaultParams(params, timerInfo, 45000.0); }
    ~TrayProgram() {
        process.kill();
        process.waitForFinished(5000);
    }
    XdgTree tree;
    QTemporaryDir runtime;
    Settings params;
    ScheduledTask timerInfo;
    QProcess process;
};

// The one picture with this suffix in `folder`, once it is there whole.
QImage picture(const QString& folder, const QString& suffix) {
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.") + suffix}, QDir::Files);
    return files.size() == 1 ? QImage(QDir(folder).filePath(files.first())) : QImage();
}

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

// The results of an unwaited registration, read off the answer as the
// event loop would.
std::vector<platform::HotkeyGrab> answerOf(platform::HotkeyGrabber& grabber,
                                           const std::vector<platform::HotkeyRequest>& requests) {
    std::optional<std::vector<platform::HotkeyGrab>> answer;
    grabber.registerHotkeysUnwaited(
        requests, [&answer](std::vector<platform::HotkeyGrab> results) { answer = std::move(results); });
    QElapsedTimer waited;
    waited.start();
    while (!answer && waited.elapsed() < 10000) {
        grabber.pressedHotkeys();
        QTest::qWait(5);
    }
    return answer.value_or(std::vector<platform::HotkeyGrab>{});
}

} // namespace

class TestX11Hotkeys : public QObject {
    Q_OBJECT

    // The table's bindings on this test's display; every command started
    // is recorded, and started.
    struct Rig {
        explicit Rig(const QString& display) : grabber(platform::makeHotkeyGrabber(display.toStdString())) {}
        std::unique_ptr<platform::HotkeyGrabber> grabber;
        QStringList messages, started;
        HotkeyBindings bindings{*grabber, HotkeyBindings::Services{[this](const QString& text) { messages << text; },
                                                                   {},
                                                                   [this](const QString& commandline) {
                                                                       started << commandline;
                                                                       runProgram(commandline.toStdString());
                                                                   },
                                                                   {}}};
    };

    std::optional<XkbWithoutConsoleKeys> m_xkb;
    std::optional<XvfbServer> m_x;
    QTemporaryDir m_markers;

    QString marker(const QString& name) const { return m_markers.filePath(name); }
    QString touch(const QString& name) const { return QStringLiteral("touch \"%1\"").arg(marker(name)); }

    static bool pressed(const QString& keys) {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit &&
               xdotool.exitCode() == 0;
    }
    void press(const QString& keys) { QVERIFY2(pressed(keys), qPrintable(keys)); }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        m_xkb.emplace();
        QVERIFY2(m_xkb->isValid(), qPrintable(m_xkb->errorText()));
        m_x.emplace(1024, 768, m_xkb->serverArguments());
        QVERIFY2(m_x->isRunning(), qPrintable(m_x->errorText()));
    }
    void cleanupTestCase() {
        m_x.reset();
        m_xkb.reset();
    }

    void pressedCombinationRunsItsCommand_data() {
        QTest::addColumn<int>("vkmod");
        QTest::addColumn<int>("vk");
        QTest::addColumn<QString>("keys"); // as xdotool names them
        QTest::newRow("Control+Alt+letter") << 3 << int('N') << "ctrl+alt+n";
        QTest::newRow("Control+Alt+F5, a console switch elsewhere") << 3 << 0x74 << "ctrl+alt+F5";
        QTest::newRow("Shift+F12") << 4 << 0x7B << "shift+F12";
        QTest::newRow("Windows key+digit") << 8 << int('7') << "super+7";
        QTest::newRow("F9 alone") << 0 << 0x78 << "F9";
        QTest::newRow("Alt+Home") << 1 << 0x24 << "alt+Home";
        QTest::newRow("Control+Delete") << 2 << 0x2E << "ctrl+Delete";
        QTest::newRow("Control+keypad plus") << 2 << 0x6B << "ctrl+KP_Add";
        QTest::newRow("Control+Shift+semicolon") << 6 << 0xBA << "ctrl+shift+semicolon";
        QTest::newRow("Control+bracket") << 2 << 0xDB << "ctrl+bracketleft";
        QTest::newRow("all four modifiers") << 15 << int('Q') << "ctrl+alt+shift+super+q";
    }
    void pressedCombinationRunsItsCommand() {
        QFETCH(int, vkmod);
        QFETCH(int, vk);
        QFETCH(QString, keys);
        Rig rig(m_x->display());
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        rig.bindings.replaceTable({makeHotkey(vkmod, vk, name, touch(name))});
        rig.bindings.registerHotkeys();
        QVERIFY2(rig.messages.isEmpty(), qPrintable(rig.messages.join(u'\n')));
        press(keys);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker(name)), 10000);
        QCOMPARE(rig.started, QStringList{touch(name)});
    }

    void locksDoNotMatter_data() {
        QTest::addColumn<QStringList>("locks");
        QTest::newRow("CapsLock") << QStringList{"Caps_Lock"};
        QTest::newRow("NumLock") << QStringList{"Num_Lock"};
        QTest::newRow("both") << QStringList{"Caps_Lock", "Num_Lock"};
    }
    void locksDoNotMatter() {
        QFETCH(QStringList, locks);
        Rig rig(m_x->display());
        const QString name = QStringLiteral("locks ") + QString::fromLatin1(QTest::currentDataTag());
        rig.bindings.replaceTable({makeHotkey(3, 'L', name, touch(name))});
        rig.bindings.registerHotkeys();
        for (const QString& lock : locks)
            press(lock);
        press(QStringLiteral("ctrl+alt+l"));
        for (const QString& lock : locks)
            press(lock); // off again for the next test
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker(name)), 10000);
    }

    // One message per refused entry: a combination another program holds,
    // a key this keyboard doesn't have, a second entry on the same
    // combination. The others fire.
    void refusedEntriesToldAndTheOthersWork_data() {
        // Unwaited: as the configuration dialog's close registers them.
        QTest::addColumn<bool>("unwaited");
        QTest::newRow("waited") << false;
        QTest::newRow("unwaited") << true;
    }
    void refusedEntriesToldAndTheOthersWork() {
        QFETCH(bool, unwaited);
        OtherClient other(m_x->display());
        QVERIFY(other.grab(XK_k, kControlAlt));
        Rig rig(m_x->display());
        rig.bindings.replaceTable({
            makeHotkey(3, 'K', "Taken", touch("taken")),
            makeHotkey(3, 'J', "Free", touch("free")),
            makeHotkey(2, 0x87, "No key", touch("nokey")), // F24: not on this keyboard
            makeHotkey(3, 'J', "Twin", touch("twin")),
            makeHotkey(2, 0xFF, "No code", touch("nocode")),
            makeHotkey(3, 'M', "After", touch("after")),
        });
        if (unwaited) {
            QSignalSpy answered(&rig.bindings, &HotkeyBindings::registrationAnswered);
            rig.bindings.registerHotkeysUnwaited();
            QVERIFY(rig.messages.isEmpty());
            QTRY_COMPARE(answered.count(), 1);
        } else {
            rig.bindings.registerHotkeys();
        }
        QCOMPARE(rig.messages, QStringList({
                                   "Unable to register hotkey Taken\r\n" + touch("taken"),
                                   "Unable to register hotkey No key\r\n" + touch("nokey"),
                                   "Unable to register hotkey Twin\r\n" + touch("twin"),
                                   "Unable to register hotkey No code\r\n" + touch("nocode"),
                               }));
        press(QStringLiteral("ctrl+alt+j"));
        press(QStringLiteral("ctrl+alt+m"));
        press(QStringLiteral("ctrl+alt+k"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker("free")) && QFile::exists(marker("after")), 10000);
        QTRY_COMPARE(other.presses(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(rig.started, QStringList({touch("free"), touch("after")}));
    }

    // A batch of 30 registrations, one of whose combinations another client
    // holds, with or without a lock: exactly that one comes back Taken, the
    // others Registered. The server agrees: a third client can take none of
    // the others, and every variant of the refused one that the holder left
    // free, which the batch let go again.
    void batchTellsTheOneHeldCombination_data() {
        QTest::addColumn<int>("held");      // its place in the batch
        QTest::addColumn<int>("heldLocks"); // with which lock the other client holds it
        QTest::addColumn<bool>("unwaited"); // the results read from the answer later
        for (const bool unwaited : {false, true}) {
            const char* how = unwaited ? ", unwaited" : "";
            QTest::addRow("first, as it is%s", how) << 0 << 0 << unwaited;
            QTest::addRow("middle, as it is%s", how) << 14 << 0 << unwaited;
            QTest::addRow("last, as it is%s", how) << 29 << 0 << unwaited;
            QTest::addRow("middle, with NumLock only%s", how) << 14 << int(XCB_MOD_MASK_2) << unwaited;
            QTest::addRow("last, with CapsLock and NumLock only%s", how)
                << 29 << int(XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK) << unwaited;
        }
    }
    void batchTellsTheOneHeldCombination() {
        QFETCH(int, held);
        QFETCH(int, heldLocks);
        QFETCH(bool, unwaited);
        // Control+Alt+A..Z, then Control+Shift+A..D; ids apart from places.
        struct Combination {
            int vkmod;
            char letter;
            std::uint16_t mask;
        };
        std::vector<Combination> combinations;
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            combinations.push_back({3, letter, kControlAlt});
        for (char letter = 'A'; letter <= 'D'; ++letter)
            combinations.push_back({6, letter, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT});
        std::vector<platform::HotkeyRequest> requests;
        for (std::size_t i = 0; i < combinations.size(); ++i)
            requests.push_back({int(100 + 3 * i), combinations[i].vkmod, int(combinations[i].letter)});
        const auto keysym = [](const Combination& c) { return xcb_keysym_t(XK_a + (c.letter - 'A')); };

        OtherClient holder(m_x->display());
        const Combination& taken = combinations[std::size_t(held)];
        QVERIFY(holder.grab(keysym(taken), taken.mask | std::uint16_t(heldLocks)));
        const std::unique_ptr<platform::HotkeyGrabber> grabber =
            platform::makeHotkeyGrabber(m_x->display().toStdString());
        const std::vector<platform::HotkeyGrab> results =
            unwaited ? answerOf(*grabber, requests) : grabber->registerHotkeys(requests);

        QCOMPARE(results.size(), requests.size());
        QList<int> refused;
        for (std::size_t i = 0; i < results.size(); ++i)
            if (results[i] != platform::HotkeyGrab::Registered)
                refused << int(i);
        QCOMPARE(refused, QList<int>{held});
        QVERIFY(results[std::size_t(held)] == platform::HotkeyGrab::Taken);
        OtherClient probe(m_x->display());
        for (std::size_t i = 0; i < combinations.size(); ++i) {
            if (int(i) == held)
                continue;
            const QByteArray which = QByteArray::number(int(i)) + " not held by us";
            QVERIFY2(!probe.grab(keysym(combinations[i]), combinations[i].mask), which.constData());
            QVERIFY2(!probe.grab(keysym(combinations[i]), combinations[i].mask | XCB_MOD_MASK_2), which.constData());
        }
        for (int locks : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), int(XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK)})
            if (locks != heldLocks)
                QVERIFY2(probe.grab(keysym(taken), std::uint16_t(taken.mask | locks)),
                         qPrintable(QString::number(locks)));
    }

    // An unwaited registration whose answer comes after a later change of
    // the same ids leaves that change alone: unregistered meanwhile (the
    // dialog opened again at once), the keys stay free; registered again
    // meanwhile, the refused entry's earlier refusal does not let go of the
    // grab it has now.
    void laterChangeOutlivesAnUnwaitedAnswer() {
        const std::unique_ptr<platform::HotkeyGrabber> grabber =
            platform::makeHotkeyGrabber(m_x->display().toStdString());
        const std::vector<platform::HotkeyRequest> requests{{1, 3, 'G'}, {2, 3, 'H'}};
        OtherClient probe(m_x->display());
        {
            std::optional<std::vector<platform::HotkeyGrab>> answer;
            grabber->registerHotkeysUnwaited(
                requests, [&answer](std::vector<platform::HotkeyGrab> results) { answer = std::move(results); });
            grabber->unregisterHotkeys({1, 2});
            QTRY_VERIFY((grabber->pressedHotkeys(), answer.has_value()));
            QVERIFY(probe.grab(XK_g, kControlAlt));
            QVERIFY(probe.grab(XK_h, kControlAlt));
            probe.ungrabAll();
        }
        OtherClient holder(m_x->display());
        QVERIFY(holder.grab(XK_h, kControlAlt));
        std::optional<std::vector<platform::HotkeyGrab>> answer;
        grabber->registerHotkeysUnwaited(
            requests, [&answer](std::vector<platform::HotkeyGrab> results) { answer = std::move(results); });
        // The holder lets go only once the server has taken up our grab of
        // the combination it holds: the refusal, or the answer behind it,
        // is then on its way back (unread).
        QTRY_VERIFY(readable(grabber->eventDescriptor()));
        holder.ungrabAll();
        const std::vector<platform::HotkeyGrab> again = grabber->registerHotkeys({requests[1]});
        QVERIFY(again.front() == platform::HotkeyGrab::Registered);
        QTRY_VERIFY((grabber->pressedHotkeys(), answer.has_value()));
        QVERIFY(answer->at(0) == platform::HotkeyGrab::Registered);
        QVERIFY(answer->at(1) == platform::HotkeyGrab::Taken);
        QVERIFY(!probe.grab(XK_h, kControlAlt)); // ours now
        QVERIFY(!probe.grab(XK_g, kControlAlt));
    }

    // Unregistered (the configuration dialog is open), the table holds no
    // key: another program can take it and gets the press; registered
    // again, it fires.
    void unregisteredTableLeavesTheKeys() {
        Rig rig(m_x->display());
        rig.bindings.replaceTable({makeHotkey(3, 'U', "U", touch("unregistered"))});
        rig.bindings.registerHotkeys();
        rig.bindings.unregisterHotkeys();
        {
            OtherClient other(m_x->display());
            QVERIFY(other.grab(XK_u, kControlAlt));
            press(QStringLiteral("ctrl+alt+u"));
            QTRY_COMPARE(other.presses(), 1);
        }
        QCoreApplication::processEvents();
        QVERIFY(rig.started.isEmpty());
        rig.bindings.registerHotkeys();
        QVERIFY2(rig.messages.isEmpty(), qPrintable(rig.messages.join(u'\n')));
        press(QStringLiteral("ctrl+alt+u"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker("unregistered")), 10000);
    }

    // The tray program with these settings, its hot keys registered: the
    // first entry of its `hk` must be Control+Alt+O touching the marker
    // "ready", pressed until it fires.
    void startTrayProgram(TrayProgram& program, Settings params) {
        QVERIFY(SettingsStore().saveSettings(params, program.timerInfo));
        QProcessEnvironment environment =
            program.tree.programEnvironment(QProcessEnvironment::systemEnvironment(), program.runtime.path());
        environment.insert(QStringLiteral("DISPLAY"), m_x->display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // No services to talk to: none is needed here.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        program.process.setProcessEnvironment(environment);
        program.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithThisProcess(program.process);
        program.process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zol"), {});
        QVERIFY(program.process.waitForStarted());
        QFile::remove(marker("ready"));
        QTRY_VERIFY_WITH_TIMEOUT(pressed(QStringLiteral("ctrl+alt+o")) && QFile::exists(marker("ready")), 15000);
    }
    QString readyEntry() const { return QStringLiteral("3 79\tReady\t") + touch("ready") + u'\r'; }

    // The settings' `hk` breaks off in its second record: the first is
    // registered all the same (its key fires), the one after the break is
    // not (another program can take its key).
    void trayProgramRegistersWhatItsSettingsHold() {
        TrayProgram program;
        program.params.hk = readyEntry() + QStringLiteral("3 x\tBroken\tb\r3 80\tAfter\tafter\r");
        startTrayProgram(program, program.params);
        OtherClient other(m_x->display());
        QVERIFY(other.grab(XK_p, kControlAlt));
        QCOMPARE(program.process.state(), QProcess::Running);
    }

    // The two screenshot commands, in any letter case, save the screen the
    // test drew: the JPG within JPEG's error, the BMP exactly.
    void screenshotHotkeySavesTheScreen_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("JPG") << "ZOL JpgScreenshot"
                             << "jpg";
        QTest::newRow("BMP") << "zol BMPSCREENSHOT"
                             << "bmp";
    }
    void screenshotHotkeySavesTheScreen() {
        QFETCH(QString, command);
        QFETCH(QString, suffix);
        const QImage drawn = testPattern(1024, 768);
        ScreenPattern pattern(m_x->display(), drawn);
        QVERIFY(pattern.isShown());
        QTemporaryDir shots;
        TrayProgram program;
        program.params.hk = readyEntry() + QStringLiteral("3 74\tShot\t") + command + u'\r';
        program.params.ss_autosave = true;
        program.params.ss_folder = shots.path();
        program.params.ss_pretime = 0;
        startTrayProgram(program, program.params);
        press(QStringLiteral("ctrl+alt+j"));
        QImage saved;
        QTRY_VERIFY_WITH_TIMEOUT(!(saved = picture(shots.path(), suffix)).isNull(), 15000);
        QCOMPARE(saved.size(), drawn.size());
        if (suffix == QLatin1String("bmp")) {
            QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), drawn);
        } else {
            const JpegDistance d = jpegDistance(drawn, saved);
            QVERIFY2(d.worstBlock <= 4 && d.mean < 4.0,
                     qPrintable(QStringLiteral("%1 %2").arg(d.worstBlock).arg(d.mean)));
        }
    }
};

static RegisterTest<TestX11Hotkeys> registered(TestRun::WhenNamed);

#include "tst_x11hotkeys.moc"

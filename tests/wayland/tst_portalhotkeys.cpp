// SPDX-License-Identifier: GPL-3.0-or-later
// Hot keys in a Wayland session: the table bound as the desktop portal's
// global shortcuts, their activations dispatched as presses are on X11.

#include "portalrig.h"

#include "hotkeys/hotkeybindings.h"
#include "platform/hotkeygrabber.h"
#include "tests/support/testrunner.h"

#include <QTest>
#include <systemd/sd-bus.h>

namespace {

// Ctrl+Alt+D, Super+F1 and Print Screen.
const QString kTable = QStringLiteral("3 68\tDesk\tzol lockworkstation\r"
                                      "8 112\tManual\tnotes.exe --help\r"
                                      "0 44\tShot\tzol jpgscreenshot\r");
const QString kBound = QStringLiteral(R"(["0", {"description": "Desk", "preferred_trigger": "CTRL+ALT+d"}], )"
                                      R"(["1", {"description": "Manual", "preferred_trigger": "LOGO+F1"}], )"
                                      R"(["2", {"description": "Shot", "preferred_trigger": "Print"}])");

struct Hotkeys {
    explicit Hotkeys(PortalRig& rig) : grabber(platform::makePortalHotkeyGrabber(rig.session.get())) {
        HotkeyBindings::Services services;
        services.showMessage = [this](const QString& text) { messages << text; };
        services.showError = [this](const QString& text) { messages << text; };
        services.runProgram = [this](const QString& command) { started << command; };
        services.takeScreenshot = [this](HotkeyBindings::Screenshot format) {
            started << (format == HotkeyBindings::Screenshot::Jpg ? "JPG screenshot" : "BMP screenshot");
        };
        bindings = std::make_unique<HotkeyBindings>(*grabber, services);
        bindings->setNoPortalNotice(
            {[this](const QString& title, const QString& text) { notices << title + ": " + text; },
             "/opt/quellwatt/zol"});
    }
    std::unique_ptr<platform::HotkeyGrabber> grabber;
    std::unique_ptr<HotkeyBindings> bindings;
    QStringList messages, started, notices;
};

QStringList named(const QStringList& calls, const QString& member) {
    QStringList out;
    for (const QString& call : calls)
        if (call.startsWith(member + u' '))
            out << call;
    return out;
}

// The Session object the portal made for the program's first call, CreateSession.
QString firstSession(PortalRig& rig) {
    return rig.requestPath(PortalRig::token(rig.portalCalls().front(), "session_handle_token"), "session");
}

} // namespace

class TestPortalHotkeys : public QObject {
    Q_OBJECT
private slots:
    void bindsTheTableAndDispatches();
    void sameTableKeepsItsSession();
    void changedTableBindsANewSession();
    void activationFromAnotherSenderIsIgnored();
    void restartedPortalGetsTheTableAgain();
    void noPortalSaysSoOnce();
};

void TestPortalHotkeys::bindsTheTableAndDispatches() {
    PortalRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.bus.errorText()));
    Hotkeys keys(rig);
    keys.bindings->start(kTable);
    QTRY_COMPARE(named(rig.portalCalls(), "BindShortcuts").size(), 1);
    const QStringList calls = rig.portalCalls();
    QCOMPARE(named(calls, "CreateSession").size(), 1);
    QVERIFY2(PortalRig::token(calls.front()).startsWith("zol"), qPrintable(calls.front()));
    QVERIFY2(PortalRig::token(calls.front(), "session_handle_token").startsWith("zol"), qPrintable(calls.front()));
    const QString session = firstSession(rig);
    const QString bind = named(calls, "BindShortcuts").front();
    QVERIFY2(
        bind.startsWith(QStringLiteral(R"(BindShortcuts ["%1", [%2], "", {"handle_token": "zol)").arg(session, kBound)),
        qPrintable(bind));

    QCOMPARE(rig.control("Activate", "('0',)"), QStringLiteral("()"));
    QTRY_COMPARE(keys.started, QStringList{"zol lockworkstation"});
    QCOMPARE(rig.control("Activate", "('2',)"), QStringLiteral("()"));
    QCOMPARE(rig.control("Activate", "('7',)"), QStringLiteral("()")); // no such entry
    QCOMPARE(rig.control("Activate", "('1',)"), QStringLiteral("()"));
    QTRY_COMPARE(keys.started, (QStringList{"zol lockworkstation", "JPG screenshot", "notes.exe --help"}));
    QCOMPARE(keys.messages, QStringList());
    QCOMPARE(keys.notices, QStringList());
}

// The configuration dialog takes the hot keys away while it is open and
// gives them back when cancelled: the session keeps its bindings (the
// desktop does not ask the user again), and presses meanwhile do nothing.
void TestPortalHotkeys::sameTableKeepsItsSession() {
    PortalRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.bus.errorText()));
    Hotkeys keys(rig);
    keys.bindings->start(kTable);
    QTRY_COMPARE(named(rig.portalCalls(), "BindShortcuts").size(), 1);

    keys.bindings->unregisterHotkeys();
    DispatchedSignals activations(rig, "org.freedesktop.portal.GlobalShortcuts", "Activated");
    QCOMPARE(rig.control("Activate", "('0',)"), QStringLiteral("()"));
    QTRY_COMPARE(activations.count(), 1); // the press has reached the program while its keys are away
    keys.bindings->registerHotkeys();
    QCOMPARE(rig.control("Activate", "('1',)"), QStringLiteral("()"));
    QTRY_COMPARE(keys.started, QStringList{"notes.exe --help"});
    QCOMPARE(named(rig.portalCalls(), "CreateSession").size(), 1);
    QCOMPARE(named(rig.portalCalls(), "BindShortcuts").size(), 1);
}

void TestPortalHotkeys::changedTableBindsANewSession() {
    PortalRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.bus.errorText()));
    Hotkeys keys(rig);
    keys.bindings->start(kTable);
    QTRY_COMPARE(named(rig.portalCalls(), "BindShortcuts").size(), 1);
    const QString first = firstSession(rig);

    keys.bindings->unregisterHotkeys();
    keys.bindings->replaceTable({makeHotkey(2, 0x4E, "Notes", "notepad")}); // Ctrl+N
    keys.bindings->registerHotkeys();
    QTRY_COMPARE(named(rig.portalCalls(), "BindShortcuts").size(), 2);
    QCOMPARE(rig.bus.calls("portal", first), QStringList{"Close []"});
    const QString bind = named(rig.portalCalls(), "BindShortcuts").back();
    QVERIFY2(bind.contains(R"([["0", {"description": "Notes", "preferred_trigger": "CTRL+n"}]])"), qPrintable(bind));
    QVERIFY2(!bind.contains(first), qPrintable(bind));
    QCOMPARE(rig.control("Activate", "('0',)"), QStringLiteral("()"));
    QTRY_COMPARE(keys.started, QStringList{"notepad"});
}

// Activated is trusted only from the portal, for its session.
void TestPortalHotkeys::activationFromAnotherSenderIsIgnored() {
    PortalRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.bus.errorText()));
    Hotkeys keys(rig);
    keys.bindings->start(kTable);
    QTRY_COMPARE(named(rig.portalCalls(), "BindShortcuts").size(), 1);
    const QString session = firstSession(rig);

    DispatchedSignals activations(rig, "org.freedesktop.portal.GlobalShortcuts", "Activated");
    auto intruder = platform::DBusConnection::openSession();
    QVERIFY(intruder->get());
    QVERIFY(sd_bus_emit_signal(intruder->get(), "/org/freedesktop/portal/desktop",
                               "org.freedesktop.portal.GlobalShortcuts", "Activated", "osta{sv}",
                               session.toUtf8().constData(), "0", std::uint64_t(1), 0) >= 0);
    sd_bus_flush(intruder->get());
    QCOMPARE(rig.control("Activate", "('1',)"), QStringLiteral("()")); // the real one, after it
    // Both have reached the program, in whichever order the bus passed them on.
    QTRY_COMPARE(activations.count(), 2);
    QCOMPARE(keys.started, QStringList{"notes.exe --help"});
}

// A portal that restarts has forgotten the session: the table is bound in
// a new one, and its activations work.
void TestPortalHotkeys::restartedPortalGetsTheTableAgain() {
    PortalRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.bus.errorText()));
    Hotkeys keys(rig);
    keys.bindings->start(kTable);
    QTRY_COMPARE(named(rig.portalCalls(), "BindShortcuts").size(), 1);
    QVERIFY(rig.bus.stopMock("portal"));
    QVERIFY(rig.bus.startMock("portal"));
    QTRY_COMPARE_WITH_TIMEOUT(named(rig.portalCalls(), "BindShortcuts").size(), 1, 5000);
    QCOMPARE(named(rig.portalCalls(), "CreateSession").size(), 1);
    QCOMPARE(rig.control("Activate", "('0',)"), QStringLiteral("()"));
    QTRY_COMPARE(keys.started, QStringList{"zol lockworkstation"});
}

void TestPortalHotkeys::noPortalSaysSoOnce() {
    PortalRig rig({"portal"}, {{"portal", R"({"NoGlobalShortcuts": true})"}});
    QVERIFY2(rig.ready(), qPrintable(rig.bus.errorText()));
    Hotkeys keys(rig);
    keys.bindings->start(kTable);
    keys.bindings->unregisterHotkeys();
    keys.bindings->registerHotkeys();
    QCOMPARE(keys.notices.size(), 1);
    QVERIFY2(keys.notices.front().startsWith("Hot keys are not active: Global hot keys need an X11 session or a "
                                             "desktop that offers the global shortcuts portal"),
             qPrintable(keys.notices.front()));
    QVERIFY2(keys.notices.front().contains("\"/opt/quellwatt/zol lockworkstation\""), qPrintable(keys.notices.front()));
    QCOMPARE(keys.messages, QStringList());
    QCOMPARE(named(rig.portalCalls(), "CreateSession"), QStringList());
}

static RegisterTest<TestPortalHotkeys> registered;
#include "tst_portalhotkeys.moc"

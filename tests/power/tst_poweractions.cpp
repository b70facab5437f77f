// SPDX-License-Identifier: GPL-3.0-or-later
// The power actions on the real services, against mock services on private
// buses: the exact method and arguments each action sends, and that absent
// or refusing services are harmless.

#include "tst_poweractions.h"

#include "fakeplatform.h"
#include "mockbus.h"
#include "platform/dbus.h"
#include "platform/process.h"
#include "platform/refusal.h"
#include "power/busnotifier.h"
#include "power/poweractions.h"
#include "tests/support/envoverride.h"
#include "tests/support/testrunner.h"
#include "verbcalls.h"
#include "xvfb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <xcb/xcb.h>

#include <optional>

namespace {

using Action = bool (*)(PowerActions&);

// Every action, by its verb, as a function returning its result (false for
// those without one, which are checked through the calls).
Action actionFor(const QString& verb) {
    static const QHash<QString, Action> actions = {
        {"shutdown", [](PowerActions& a) { return a.doShutdown(false); }},
        {"forceshutdown", [](PowerActions& a) { return a.doShutdown(true); }},
        {"restart", [](PowerActions& a) { return a.doRestart(false); }},
        {"forcerestart", [](PowerActions& a) { return a.doRestart(true); }},
        {"logoff", [](PowerActions& a) { return a.doLogOff(false); }},
        {"forcelogoff", [](PowerActions& a) { return a.doLogOff(true); }},
        {"sleep", [](PowerActions& a) { return a.doSleep(); }},
        {"hibernate", [](PowerActions& a) { return a.doHibernate(); }},
        {"lockworkstation",
         [](PowerActions& a) {
             a.doLockWorkstation();
             return false;
         }},
        {"switchuser",
         [](PowerActions& a) {
             a.doSwitchUser();
             return false;
         }},
        {"screensaver", [](PowerActions& a) { return a.doScreenSaver(); }},
        {"abortshutdown",
         [](PowerActions& a) {
             a.doAbortShutdown();
             return false;
         }},
        {"turnscreenoff",
         [](PowerActions& a) {
             a.doTurnScreenOff();
             return false;
         }},
        {"powersettings",
         [](PowerActions& a) {
             a.doPowerSettings();
             return false;
         }},
    };
    return actions.value(verb);
}

const char* const kSeat = "/org/freedesktop/DisplayManager/Seat0";

// The actions as the tray program makes them: on connections it keeps,
// pumped by the event loop, not waiting for answers; the refusals told as
// text.
struct AsynchronousActions {
    platform::DBusConnectionHandle system = platform::openSystemBus();
    platform::DBusConnectionHandle session = platform::openSessionBus();
    BusNotifier systemPump{*system};
    BusNotifier sessionPump{*session};
    QStringList refusals;
    std::unique_ptr<PowerActions> actions = makePowerActions(*system, *session, options());

    platform::RequestOptions options() {
        platform::RequestOptions options;
        options.asynchronous = true;
        options.refused = [this](const platform::Refusal& refusal) {
            refusals << QString::fromStdString(refusalText(refusal));
        };
        return options;
    }
};

} // namespace

void TestPowerActions::initTestCase() {
    m_bus = std::make_unique<MockBus>();
    QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->errorText()));
    qunsetenv("XDG_SEAT_PATH");
    qunsetenv("DISPLAY");
}

void TestPowerActions::cleanupTestCase() {
    m_bus.reset();
}

void TestPowerActions::init() {
    for (const QString& mock : MockBus::allMocks())
        m_bus->clearCalls(mock);
    m_bus->clearCalls("displaymanager", kSeat);
}

void TestPowerActions::sendsExactCall_data() {
    addVerbCallRows();
}

void TestPowerActions::sendsExactCall() {
    QFETCH(QString, verb);
    QFETCH(QString, mock);
    QFETCH(QString, path);
    QFETCH(QString, call);
    QFETCH(bool, result);
    auto actions = makePowerActions();
    QCOMPARE(actionFor(verb)(*actions), result);
    QCOMPARE(m_bus->calls(mock, path), QStringList{call});
    // Nothing else was asked of the other services.
    for (const QString& other : MockBus::allMocks())
        if (other != mock)
            QCOMPARE(m_bus->calls(other), QStringList());
}

void TestPowerActions::absentServicesAreHarmless_data() {
    QTest::addColumn<QString>("verb");
    for (const char* verb :
         {"shutdown", "forceshutdown", "restart", "forcerestart", "sleep", "hibernate", "logoff", "forcelogoff",
          "lockworkstation", "switchuser", "screensaver", "abortshutdown", "turnscreenoff", "powersettings"})
        QTest::newRow(verb) << verb;
}

void TestPowerActions::absentServicesAreHarmless() {
    QFETCH(QString, verb);
    // Buses without any service, then no buses at all.
    {
        MockBus empty(QStringList{});
        QVERIFY2(empty.isRunning(), qPrintable(empty.errorText()));
        auto actions = makePowerActions();
        QCOMPARE(actionFor(verb)(*actions), false);
    }
    EnvOverride system("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zol-test-bus");
    EnvOverride session("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zol-test-bus");
    EnvOverride path("PATH", "/nonexistent");
    auto actions = makePowerActions();
    QCOMPARE(actionFor(verb)(*actions), false);
}

void TestPowerActions::logoffWithoutSessionManagerEndsSession_data() {
    QTest::addColumn<bool>("force");
    QTest::newRow("not forced") << false;
    QTest::newRow("forced") << true;
}

void TestPowerActions::logoffWithoutSessionManagerEndsSession() {
    QFETCH(bool, force);
    QVERIFY(m_bus->stopMock("sessionmanager"));
    auto actions = makePowerActions();
    const bool result = actions->doLogOff(force);
    QVERIFY(m_bus->startMock("sessionmanager"));
    QVERIFY(result);
    QCOMPARE(m_bus->calls("logind"), QStringList{"TerminateSession [\"auto\"]"});
}

void TestPowerActions::refusedRequestsReportFalse() {
    const auto refuse = [this](const QString& mock, const QString& service, const QString& path,
                               const QString& interface, const QString& member, const QString& in, const QString& out) {
        const QString code = QStringLiteral("raise dbus.exceptions.DBusException('refused', "
                                            "name='org.freedesktop.DBus.Error.AccessDenied')");
        const QString reply =
            m_bus->call(mock == "logind" ? MockBus::Bus::System : MockBus::Bus::Session, service, path,
                        "org.freedesktop.DBus.Mock.AddMethod",
                        QStringLiteral("('%1', '%2', '%3', '%4', \"%5\")").arg(interface, member, in, out, code));
        QVERIFY2(!reply.startsWith("error"), qPrintable(reply));
    };
    refuse("logind", "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PowerOff",
           "b", "");
    refuse("sessionmanager", "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
           "Logout", "u", "");
    refuse("screensaver", "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
           "SetActive", "b", "b");
    m_bus->clearCalls("logind");
    auto actions = makePowerActions();
    QCOMPARE(actions->doShutdown(false), false);
    QCOMPARE(actions->doScreenSaver(), false);
    // A session manager that refuses is obeyed: the session is not ended behind its back.
    QCOMPARE(actions->doLogOff(false), false);
    QCOMPARE(m_bus->calls("logind"), QStringList{"PowerOff [false]"});
    // Put the mocks back as they were for the other tests.
    QVERIFY(m_bus->stopMock("logind") && m_bus->startMock("logind"));
    QVERIFY(m_bus->stopMock("sessionmanager") && m_bus->startMock("sessionmanager"));
    QVERIFY(m_bus->stopMock("screensaver") && m_bus->startMock("screensaver"));
}

// Not waiting for the answers, each action sends the same call as when it
// waits (the values kept until the message is made), and returns at once.
void TestPowerActions::asynchronousSendsExactCall_data() {
    addVerbCallRows();
}

void TestPowerActions::asynchronousSendsExactCall() {
    QFETCH(QString, verb);
    QFETCH(QString, mock);
    QFETCH(QString, path);
    QFETCH(QString, call);
    QFETCH(bool, result); // now: that the request went out
    AsynchronousActions rig;
    QCOMPARE(actionFor(verb)(*rig.actions), result);
    QTRY_COMPARE(m_bus->calls(mock, path), QStringList{call});
    for (const QString& other : MockBus::allMocks())
        if (other != mock)
            QCOMPARE(m_bus->calls(other), QStringList());
    QCOMPARE(rig.refusals, QStringList());
}

// Not waiting for the answers, what they say comes through the event loop:
// a refusal is told with the service's error, a session manager that is not
// there leaves the log off to logind, a screen saver that is not there is
// told as none.
void TestPowerActions::asynchronousOutcomesComeLater() {
    QString failed = setRefusal(*m_bus, "logind", "PowerOff", "b", "org.freedesktop.DBus.Error.AccessDenied", "No.");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(m_bus->stopMock("sessionmanager") && m_bus->stopMock("screensaver"));
    m_bus->clearCalls("logind");
    AsynchronousActions rig;
    QVERIFY(rig.actions->doShutdown(false));
    std::optional<bool> saverAnswered;
    rig.actions->doScreenSaver([&saverAnswered](bool answered) { saverAnswered = answered; });
    QVERIFY(rig.actions->doLogOff(false));
    QVERIFY(rig.refusals.isEmpty() && !saverAnswered); // nothing has been read yet
    QTRY_COMPARE(rig.refusals,
                 QStringList{"org.freedesktop.login1 refused PowerOff: No. (org.freedesktop.DBus.Error.AccessDenied)"});
    QTRY_VERIFY(saverAnswered);
    QVERIFY(!*saverAnswered);
    QTRY_COMPARE(m_bus->calls("logind"), (QStringList{"PowerOff [false]", R"(TerminateSession ["auto"])"}));
    QCOMPARE(rig.refusals.size(), 1);
    failed = setRefusal(*m_bus, "logind", "PowerOff", "b");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(m_bus->startMock("sessionmanager") && m_bus->startMock("screensaver"));
}

void TestPowerActions::switchUserUsesOwnSeat() {
    // The display manager gives each session its seat in XDG_SEAT_PATH.
    qputenv("XDG_SEAT_PATH", "/org/freedesktop/DisplayManager/Seat1");
    QString reply = m_bus->call(MockBus::Bus::System, "org.freedesktop.DisplayManager",
                                "/org/freedesktop/DisplayManager", "org.freedesktop.DBus.Mock.AddObject",
                                "('/org/freedesktop/DisplayManager/Seat1', 'org.freedesktop.DisplayManager.Seat', "
                                "@a{sv} {}, [('SwitchToGreeter', '', '', '')])");
    QVERIFY2(!reply.startsWith("error"), qPrintable(reply));
    makePowerActions()->doSwitchUser();
    qunsetenv("XDG_SEAT_PATH");
    QCOMPARE(m_bus->calls("displaymanager", "/org/freedesktop/DisplayManager/Seat1"),
             QStringList{"SwitchToGreeter []"});
    QCOMPARE(m_bus->calls("displaymanager", kSeat), QStringList());
}

void TestPowerActions::turnScreenOffWithoutDpmsIsHarmless() {
    // Xvfb has no DPMS extension: the request is not made and nothing breaks.
    XvfbServer x;
    QVERIFY2(x.isRunning(), qPrintable(x.errorText()));
    makePowerActions()->doTurnScreenOff();
    xcb_connection_t* c = xcb_connect(qPrintable(x.display()), nullptr);
    QVERIFY(!xcb_connection_has_error(c));
    xcb_disconnect(c);
}

void TestPowerActions::turnScreenOffForcesDpmsOff_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("requests");
    const QStringList asks{"QueryExtension DPMS", "DPMSCapable", "DPMSInfo"};
    QTest::newRow("DPMS on") << true << asks + QStringList{"DPMSForceLevel 3"};
    QTest::newRow("DPMS switched off") << false << asks + QStringList{"DPMSEnable", "DPMSForceLevel 3"};
}

void TestPowerActions::turnScreenOffForcesDpmsOff() {
    QFETCH(bool, enabled);
    QFETCH(QStringList, requests);
    // A fake X server that has DPMS and prints the requests it gets.
    QProcess server;
    server.start("/usr/bin/python3", QStringList{ZOL_FAKES_DIR "/fakexserver.py"} +
                                         (enabled ? QStringList{"--dpms-enabled"} : QStringList{}));
    QVERIFY(server.waitForStarted());
    while (!server.canReadLine() && server.waitForReadyRead(10000)) {
    }
    const QByteArray display = server.readLine().trimmed();
    QVERIFY(display.startsWith(':'));
    {
        EnvOverride screen("DISPLAY", display);
        makePowerActions()->doTurnScreenOff();
    }
    server.closeWriteChannel();
    QVERIFY(server.waitForFinished());
    QStringList got = QString::fromLatin1(server.readAll()).split(u'\n', Qt::SkipEmptyParts);
    got.removeAll("ready");
    QCOMPARE(got, requests);
}

void TestPowerActions::turnScreenOffInWaylandSession_data() {
    QTest::addColumn<QStringList>("mocks");
    QTest::addColumn<QString>("parameters"); // of powerdevil
    // The mock, its object and the calls it got, " | " between them.
    QTest::addColumn<QString>("expected");
    const QString dpms = "/org/kde/Solid/PowerManagement/Actions/DPMSControl";
    const QString accel = "/component/org_kde_powerdevil";
    const QString mutter = "/org/gnome/Mutter/DisplayConfig";
    const QString saver = "/org/freedesktop/ScreenSaver";
    const QStringList all{"powerdevil", "kglobalaccel", "mutter", "screensaver"};
    QTest::newRow("Plasma 6") << all << ""
                              << "powerdevil " + dpms + " turnOffScreen [] | kglobalaccel " + accel + " | mutter " +
                                     mutter + " | screensaver " + saver;
    QTest::newRow("Plasma 5") << all << R"({"Plasma5": true})"
                              << "powerdevil " + dpms + " | kglobalaccel " + accel +
                                     " invokeShortcut [\"Turn Off Screen\"] | mutter " + mutter + " | screensaver " +
                                     saver;
    QTest::newRow("GNOME") << QStringList{"mutter", "screensaver"} << ""
                           << "mutter " + mutter + " | screensaver " + saver;
    QTest::newRow("other desktops") << QStringList{"screensaver"} << ""
                                    << "screensaver " + saver + " SetActive [true]";
    QTest::newRow("no service") << QStringList{} << ""
                                << "";
}

void TestPowerActions::turnScreenOffInWaylandSession() {
    QFETCH(QStringList, mocks);
    QFETCH(QString, parameters);
    QFETCH(QString, expected);
    // Its own buses: the desktops' services are not on the shared one.
    const QList<QPair<QString, QString>> given = parameters.isEmpty()
                                                     ? QList<QPair<QString, QString>>{}
                                                     : QList<QPair<QString, QString>>{{"powerdevil", parameters}};
    MockBus bus(mocks.isEmpty() ? QStringList{"logind"} : mocks, given);
    QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    // A Wayland session that still has an X server (XWayland): the X server
    // is not asked.
    EnvOverride wayland("WAYLAND_DISPLAY", "wayland-0");
    EnvOverride x("DISPLAY", ":99");
    makePowerActions()->doTurnScreenOff();
    QStringList got;
    for (const QString& entry : expected.split(" | ", Qt::SkipEmptyParts)) {
        const QStringList words = entry.split(u' ');
        got << (QStringList{words[0], words[1]} + bus.calls(words[0], words[1])).join(u' ');
    }
    QCOMPARE(got.join(" | "), expected);
    // Mutter's power saving is set only where no KDE service took the request.
    if (mocks.contains("mutter"))
        QCOMPARE(bus.call(MockBus::Bus::Session, "org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                          "org.freedesktop.DBus.Properties.Get", "('org.gnome.Mutter.DisplayConfig', 'PowerSaveMode')"),
                 mocks.contains("powerdevil") ? QStringLiteral("(<0>,)") : QStringLiteral("(<3>,)"));
}

void TestPowerActions::powerSettingsStartsDesktopsProgram_data() {
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("started");
    QTest::newRow("first usual one") << "" << QStringList{"xfce4-power-manager-settings", "gnome-control-center"}
                                     << "gnome-control-center power";
    QTest::newRow("current desktop's own")
        << "XFCE" << QStringList{"xfce4-power-manager-settings", "gnome-control-center"}
        << "xfce4-power-manager-settings";
    QTest::newRow("desktop list") << "ubuntu:KDE" << QStringList{"gnome-control-center", "systemsettings"}
                                  << "systemsettings kcm_powerdevilprofilesconfig";
    QTest::newRow("own desktop's missing") << "MATE" << QStringList{"cinnamon-settings"} << "cinnamon-settings power";
    QTest::newRow("none there") << "GNOME" << QStringList{} << "";
}

void TestPowerActions::powerSettingsStartsDesktopsProgram() {
    QFETCH(QString, desktop);
    QFETCH(QStringList, installed);
    QFETCH(QString, started);
    QTemporaryDir bin;
    for (const QString& program : installed) {
        QFile f(bin.filePath(program));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EnvOverride path("PATH", bin.path().toUtf8());
    EnvOverride current("XDG_CURRENT_DESKTOP", desktop.toUtf8());
    FakePlatform fake;
    fake.actions()->doPowerSettings();
    QCOMPARE(fake.started,
             started.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{started.toStdString()});
}

static RegisterTest<TestPowerActions> registered;

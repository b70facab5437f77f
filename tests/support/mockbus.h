// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "envoverride.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// Private system and session buses (dbus-daemon) with mock services
// (python-dbusmock) for a test, driven through tests/support/mockbus.py.
//
//     MockBus bus;                        // all mocks; or MockBus bus({"logind"});
//     QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
//     QProcess zol; zol.setProcessEnvironment(bus.environment()); ...
//     QCOMPARE(bus.calls("logind"), QStringList{"LockSession [\"auto\"]"});
//
// While it lives, this process's DBUS_SYSTEM_BUS_ADDRESS and
// DBUS_SESSION_BUS_ADDRESS point at the private buses (so code under test in
// this process reaches them too); the destructor stops everything and puts
// the old values back. Nothing is left running, also when the test crashes.
//
// Mocks: "logind", "upower", "power_profiles_daemon", "notification_daemon"
// (dbusmock's templates; logind also has CancelScheduledShutdown() -> true
// and ScheduleShutdown(s, t)), "screensaver" (org.freedesktop.ScreenSaver),
// "displaymanager" (org.freedesktop.DisplayManager; its calls are recorded on
// /org/freedesktop/DisplayManager/Seat0), "sessionmanager"
// (org.gnome.SessionManager), "powerdevil", "kglobalaccel", "mutter" (the
// KDE and GNOME screen power services), "portal" (the desktop portal's
// Screenshot and GlobalShortcuts); only when named (not in allMocks()),
// "statusnotifierwatcher" (a StatusNotifierItem tray). See mockbus.py and
// templates/ for details.
class MockBus {
public:
    enum class Bus { System, Session };

    static QStringList allMocks();

    // Starts the buses and the named mocks. `parameters` maps a mock's name
    // to its template parameters as JSON, e.g. {{"upower", R"({"OnBattery": true})"}}.
    explicit MockBus(const QStringList& mocks = allMocks(), const QList<QPair<QString, QString>>& parameters = {});
    ~MockBus();
    MockBus(const MockBus&) = delete;
    MockBus& operator=(const MockBus&) = delete;

    bool isRunning() const { return m_running; }
    QString errorText() const { return m_error; }
    QString address(Bus bus) const { return bus == Bus::System ? m_system : m_session; }
    // This process's environment with both bus addresses, for a QProcess.
    QProcessEnvironment environment() const;

    // The method calls `mock` received (on its main object, or on `path`),
    // oldest first, each the member, a blank and the arguments as JSON:
    // "PowerOff [false]", "Notify [\"zol\", 0, \"\", \"Title\", \"Text\", [], {}, 5000]".
    QStringList calls(const QString& mock, const QString& path = {});
    void clearCalls(const QString& mock, const QString& path = {});

    // Ends a mock (its name leaves the bus: the service is absent) and starts
    // it again, optionally with template parameters (JSON).
    bool stopMock(const QString& mock);
    bool startMock(const QString& mock, const QString& jsonParameters = {});

    // Ends a bus daemon and the mocks on it (the bus is gone, as when its
    // daemon dies), and starts it again at the same address with the same
    // mocks.
    bool stopBus(Bus bus);
    bool startBus(Bus bus);

    // Any method call, e.g. to change a mock's state through dbusmock's own
    // interface: call(Bus::System, "org.freedesktop.UPower", path,
    // "org.freedesktop.DBus.Mock.SetProperty", "('org.freedesktop.UPower.Device', 'State', <uint32 2>)").
    // Arguments and the returned reply are GVariant text; an error gives
    // "error: <message>".
    QString call(Bus bus, const QString& service, const QString& path, const QString& method,
                 const QString& args = QStringLiteral("()"));

private:
    // One command to the helper; its answer lines, or {"error: ..."}.
    QStringList command(const QStringList& words);

    QProcess m_helper;
    bool m_running = false;
    QString m_error;
    QString m_system, m_session;
    std::optional<EnvOverride> m_systemVariable, m_sessionVariable;
};

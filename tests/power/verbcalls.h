// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tests/support/mockbus.h"

#include <QTest>

// What each verb's power action asks of the mock services: the mock, the
// object (empty: the mock's main object), the call as MockBus::calls()
// reports it, and the action's result. Shared by the in-process tests of the
// actions and the tests of build/zol, both asking as nobody at the screen
// (interactive = false, forced or not: logind has no forced form).
inline void addVerbCallRows() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("mock");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("result");
    const QString seat = QStringLiteral("/org/freedesktop/DisplayManager/Seat0");
    QTest::newRow("shutdown") << "shutdown"
                              << "logind"
                              << ""
                              << "PowerOff [false]" << true;
    QTest::newRow("restart") << "restart"
                             << "logind"
                             << ""
                             << "Reboot [false]" << true;
    QTest::newRow("sleep") << "sleep"
                           << "logind"
                           << ""
                           << "Suspend [false]" << true;
    QTest::newRow("hibernate") << "hibernate"
                               << "logind"
                               << ""
                               << "Hibernate [false]" << true;
    QTest::newRow("logoff") << "logoff"
                            << "sessionmanager"
                            << ""
                            << "Logout [1]" << true;
    QTest::newRow("lockworkstation") << "lockworkstation"
                                     << "logind"
                                     << ""
                                     << "LockSession [\"auto\"]" << false;
    QTest::newRow("switchuser") << "switchuser"
                                << "displaymanager" << seat << "SwitchToGreeter []" << false;
    QTest::newRow("forceshutdown") << "forceshutdown"
                                   << "logind"
                                   << ""
                                   << "PowerOff [false]" << true;
    QTest::newRow("forcerestart") << "forcerestart"
                                  << "logind"
                                  << ""
                                  << "Reboot [false]" << true;
    QTest::newRow("forcelogoff") << "forcelogoff"
                                 << "sessionmanager"
                                 << ""
                                 << "Logout [2]" << true;
    QTest::newRow("abortshutdown") << "abortshutdown"
                                   << "logind"
                                   << ""
                                   << "CancelScheduledShutdown []" << false;
    QTest::newRow("screensaver") << "screensaver"
                                 << "screensaver"
                                 << ""
                                 << "SetActive [true]" << true;
}

// Makes `member` (taking `in`) of the mock "logind" or "sessionmanager"
// answer with the D-Bus error `error` and `message`, or plainly again when
// `error` is empty. Empty on success, else MockBus's error text.
inline QString setRefusal(MockBus& bus, const QString& mock, const QString& member, const QString& in,
                          const QString& error = {}, const QString& message = {}) {
    const bool logind = mock == QLatin1String("logind");
    const QString service =
        logind ? QStringLiteral("org.freedesktop.login1") : QStringLiteral("org.gnome.SessionManager");
    const QString path =
        logind ? QStringLiteral("/org/freedesktop/login1") : QStringLiteral("/org/gnome/SessionManager");
    const QString interface = logind ? QStringLiteral("org.freedesktop.login1.Manager") : service;
    const QString code =
        error.isEmpty() ? QString()
                        : QStringLiteral("raise dbus.exceptions.DBusException('%1', name='%2')").arg(message, error);
    const QString reply = bus.call(logind ? MockBus::Bus::System : MockBus::Bus::Session, service, path,
                                   QStringLiteral("org.freedesktop.DBus.Mock.AddMethod"),
                                   QStringLiteral("('%1', '%2', '%3', '', \"%4\")").arg(interface, member, in, code));
    return reply.startsWith(QLatin1String("error")) ? reply : QString();
}

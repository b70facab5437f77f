#pragma once

#include <QTest>

// What each verb's power action asks of the mock services: the mock, the
// object (empty: the mock's main object), the call as MockBus::calls()
// reports it, and the action's result. Shared by the in-process tests of the
// actions and the tests of build/zol.
inline void addVerbCallRows() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("mock");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("result");
    const QString seat = QStringLiteral("/org/freedesktop/DisplayManager/Seat0");
    QTest::newRow("shutdown") << "shutdown" << "logind" << "" << "PowerOff [false]" << true;
    QTest::newRow("restart") << "restart" << "logind" << "" << "Reboot [false]" << true;
    QTest::newRow("sleep") << "sleep" << "logind" << "" << "Suspend [false]" << true;
    QTest::newRow("hibernate") << "hibernate" << "logind" << "" << "Hibernate [false]" << true;
    QTest::newRow("logoff") << "logoff" << "sessionmanager" << "" << "Logout [1]" << true;
    QTest::newRow("lockworkstation") << "lockworkstation" << "logind" << "" << "LockSession [\"auto\"]" << false;
    QTest::newRow("switchuser") << "switchuser" << "displaymanager" << seat << "SwitchToGreeter []" << false;
    QTest::newRow("forceshutdown") << "forceshutdown" << "logind" << "" << "PowerOff [true]" << true;
    QTest::newRow("forcerestart") << "forcerestart" << "logind" << "" << "Reboot [true]" << true;
    QTest::newRow("forcelogoff") << "forcelogoff" << "sessionmanager" << "" << "Logout [2]" << true;
    QTest::newRow("abortshutdown") << "abortshutdown" << "logind" << "" << "CancelScheduledShutdown []" << false;
    QTest::newRow("screensaver") << "screensaver" << "screensaver" << "" << "SetActive [true]" << true;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/batterymonitor.h"
#include "tests/fakes/fakepowerdisplay.h"
#include "tests/support/testrunner.h"

#include <QTest>

using platform::PowerStatus;
Q_DECLARE_METATYPE(platform::PowerStatus)

namespace {
const PowerStatus kOnBattery{0, 1, 85, 7500};
const PowerStatus kNoBattery{1, 128, 255, -1};
const PowerStatus kUnknown = PowerStatus::unknown();
} // namespace

// The refresh, the timer rule and the service's change signal.
class TestBatteryMonitor : public QObject {
    Q_OBJECT
private slots:
    void timerRule_data();
    void timerRule();
    void showingDoesNotApplyTheTimerRule();
    void changeSignalRefreshesOncePerBurst();
    void timerRefreshes();
    void trayIconKeptWhenChargeUnknown();
    void remainingTimeKeptWithoutBattery();
};

void TestBatteryMonitor::timerRule_data() {
    QTest::addColumn<PowerStatus>("first");
    QTest::addColumn<PowerStatus>("later");
    QTest::addColumn<bool>("activefirst");
    QTest::addColumn<bool>("activelater");
    QTest::newRow("battery stays") << kOnBattery << kOnBattery << true << true;
    QTest::newRow("no battery") << kNoBattery << kNoBattery << false << false;
    QTest::newRow("unknown state") << kUnknown << kUnknown << false << false;
    QTest::newRow("battery removed") << kOnBattery << kNoBattery << true << false;
    QTest::newRow("battery appears") << kUnknown << kOnBattery << false << true;
}

void TestBatteryMonitor::timerRule() {
    QFETCH(PowerStatus, first);
    QFETCH(PowerStatus, later);
    FakeBattery battery;
    FakeBatteryTray tray;
    BatteryMonitor monitor(battery, tray);
    QCOMPARE(monitor.batteryStatusTimer.interval(), 10000);
    QVERIFY(!monitor.batteryStatusTimer.isActive());
    battery.status = first;
    monitor.powerBroadcast();
    QTEST(monitor.batteryStatusTimer.isActive(), "activefirst");
    battery.status = later;
    monitor.powerBroadcast();
    QTEST(monitor.batteryStatusTimer.isActive(), "activelater");
}

// Showing the window refreshes the display but leaves the timer alone.
void TestBatteryMonitor::showingDoesNotApplyTheTimerRule() {
    FakeBattery battery;
    FakeBatteryTray tray;
    BatteryMonitor monitor(battery, tray);
    battery.status = kOnBattery;
    monitor.powerBroadcast();
    battery.status = kNoBattery;
    monitor.updateBatteryStatus();
    QVERIFY(monitor.batteryStatusTimer.isActive());
    QCOMPARE(tray.hint, QStringLiteral("Quellwatt"));
}

void TestBatteryMonitor::changeSignalRefreshesOncePerBurst() {
    FakeBattery battery;
    FakeBatteryTray tray;
    FakeBatteryPanel panel;
    BatteryMonitor monitor(battery, tray);
    monitor.setPanel(&panel);
    battery.status = kNoBattery;
    monitor.powerBroadcast();
    QCOMPARE(battery.reads, 1);

    battery.status = kOnBattery;
    battery.signalChange();
    battery.signalChange();
    battery.signalChange();
    QCOMPARE(battery.reads, 1); // not read from inside the bus's processing
    QTRY_COMPARE(battery.reads, 2);
    QCoreApplication::processEvents();
    QCOMPARE(battery.reads, 2);
    QCOMPARE(panel.shown.batteryStatus, QStringLiteral("85%, not charging"));
    QCOMPARE(tray.hint, QStringLiteral("ZOL - Battery 85%, 0:02:05 d:h:m left"));
    QVERIFY(monitor.batteryStatusTimer.isActive());
}

void TestBatteryMonitor::timerRefreshes() {
    FakeBattery battery;
    FakeBatteryTray tray;
    BatteryMonitor monitor(battery, tray);
    battery.status = kOnBattery;
    monitor.powerBroadcast();
    battery.status = PowerStatus{0, 2, 30, 3600};
    QVERIFY(QMetaObject::invokeMethod(&monitor.batteryStatusTimer, "timeout"));
    QCOMPARE(tray.image, std::optional<int>(4));
    QCOMPARE(tray.hint, QStringLiteral("ZOL - Battery 30%, 0:01:00 d:h:m left"));
    // Nothing changed: the tray is not told again.
    const int sets = tray.imageSets;
    QVERIFY(QMetaObject::invokeMethod(&monitor.batteryStatusTimer, "timeout"));
    QCOMPARE(battery.reads, 3);
    QCOMPARE(tray.imageSets, sets);
}

void TestBatteryMonitor::trayIconKeptWhenChargeUnknown() {
    FakeBattery battery;
    FakeBatteryTray tray;
    BatteryMonitor monitor(battery, tray);
    battery.status = kOnBattery;
    monitor.powerBroadcast();
    QCOMPARE(tray.image, std::optional<int>(6));
    battery.status = PowerStatus{0, 0, 255, -1};
    monitor.updateBatteryStatus();
    QCOMPARE(tray.image, std::optional<int>(6));
    QCOMPARE(tray.imageSets, 1);
    QCOMPARE(tray.hint, QStringLiteral("ZOL - Battery Unknown"));
}

void TestBatteryMonitor::remainingTimeKeptWithoutBattery() {
    FakeBattery battery;
    FakeBatteryTray tray;
    FakeBatteryPanel panel;
    BatteryMonitor monitor(battery, tray);
    monitor.setPanel(&panel);
    battery.status = kOnBattery;
    monitor.powerBroadcast();
    battery.status = kNoBattery;
    monitor.powerBroadcast();
    QCOMPARE(panel.shown.batteryStatus, QStringLiteral("No battery"));
    QCOMPARE(panel.batteryLife, QStringLiteral("0:02:05 d:h:m"));
    QCOMPARE(tray.image, std::optional<int>(1));
}

static RegisterTest<TestBatteryMonitor> registered;
#include "tst_batterymonitor.moc"

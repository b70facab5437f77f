// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/dbusconnection.h"
#include "power/batterymonitor.h"
#include "power/busnotifier.h"
#include "power/powerplanlist.h"
#include "power/powerplans.h"
#include "tests/fakes/fakepowerdisplay.h"
#include "tests/powerui/ppdmock.h"
#include "tests/support/mockbus.h"
#include "tests/support/testrunner.h"

#include <QTest>
#include <memory>

using platform::PowerStatus;
using Marks = QList<bool>;
Q_DECLARE_METATYPE(platform::PowerStatus)

namespace {

constexpr const char* kUPower = "org.freedesktop.UPower";
constexpr const char* kDisplay = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* kPpd = "net.hadess.PowerProfiles";
constexpr const char* kPpdPath = "/net/hadess/PowerProfiles";

// The favourite plans at their defaults over the daemon on `bus`, marks recorded.
struct PlansOnBus {
    explicit PlansOnBus(platform::DBusConnection* bus) : profiles(platform::makePowerProfiles(bus)) {
        plans.setControls(&controls);
    }
    Settings params = defaultPlanParams();
    FakePlanControls controls;
    std::unique_ptr<platform::PowerProfiles> profiles;
    PowerPlans plans{params, *profiles};
};

} // namespace

// The UPower and power-profiles-daemon clients against dbusmock's daemons on
// private buses: what they read, what they switch, and their signals
// reaching the display through the event loop.
class TestPowerServices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void batteryRead_data();
    void batteryRead();
    void batteryAbsent();
    void changeReachesPanelAtOnce();
    void profiles();
    void switchReachesDaemon();
    void refusedSwitch();
    void profileChangedElsewhere();
    void profileFollowsDaemonRestart();
    void unexpectedProfileAnswers();
    void profilesAbsent();

private:
    QString setDevice(const QString& property, const QString& value) {
        return m_bus->call(MockBus::Bus::System, kUPower, kDisplay, "org.freedesktop.DBus.Properties.Set",
                           QStringLiteral("('org.freedesktop.UPower.Device', '%1', <%2>)").arg(property, value));
    }
    QString setOnBattery(bool on) {
        return m_bus->call(MockBus::Bus::System, kUPower, "/org/freedesktop/UPower",
                           "org.freedesktop.DBus.Properties.Set",
                           QStringLiteral("('org.freedesktop.UPower', 'OnBattery', <%1>)").arg(on ? "true" : "false"));
    }
    // A change made by someone else: dbusmock's own interface, with the signal.
    QString ppdUpdate(const QString& property, const QString& value) {
        return m_bus->call(MockBus::Bus::System, kPpd, kPpdPath, "org.freedesktop.DBus.Mock.UpdateProperties",
                           QStringLiteral("('net.hadess.PowerProfiles', {'%1': <%2>})").arg(property, value));
    }
    bool restart(const QString& mock) {
        if (!m_bus->stopMock(mock) || !m_bus->startMock(mock))
            return false;
        return mock != QLatin1String("power_profiles_daemon") || makePpdStrict(*m_bus);
    }

    std::unique_ptr<MockBus> m_bus;
    std::unique_ptr<platform::DBusConnection> m_connection;
    std::unique_ptr<BusNotifier> m_notifier;
};

void TestPowerServices::initTestCase() {
    m_bus = std::make_unique<MockBus>(QStringList{"upower", "power_profiles_daemon"});
    QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->errorText()));
}

void TestPowerServices::cleanupTestCase() {
    m_bus.reset();
}

// Each test gets fresh daemons and its own connection, pumped by the event loop.
void TestPowerServices::init() {
    QVERIFY(restart("upower"));
    QVERIFY(restart("power_profiles_daemon"));
    m_connection = platform::DBusConnection::openSystem();
    QVERIFY(m_connection->get());
    m_notifier = std::make_unique<BusNotifier>(*m_connection);
}

void TestPowerServices::cleanup() {
    m_notifier.reset();
    m_connection.reset();
}

void TestPowerServices::batteryRead_data() {
    QTest::addColumn<QStringList>("settings"); // property=value pairs of the display device
    QTest::addColumn<bool>("onbattery");
    QTest::addColumn<PowerStatus>("status");
    const QStringList discharging{"Type=uint32 2", "State=uint32 2", "Percentage=85.0", "TimeToEmpty=int64 7500",
                                  "IsPresent=true"};
    QTest::newRow("discharging") << discharging << true << PowerStatus{0, 1, 85, 7500};
    QTest::newRow("no battery") << QStringList{} << false << PowerStatus{1, 128, 255, -1};
    QTest::newRow("charging at 100 %") << QStringList{"Type=uint32 2", "State=uint32 1", "Percentage=100.0",
                                                      "TimeToFull=int64 0", "IsPresent=true"}
                                       << false << PowerStatus{1, 9, 100, -1};
    QTest::newRow("unknown state and time")
        << QStringList{"IsPresent=true", "Percentage=50.0"} << true << PowerStatus{0, 0, 50, -1};
    QTest::newRow("percentage above 100")
        << (discharging + QStringList{"Percentage=180.0"}) << true << PowerStatus{0, 0, 255, 7500};
    QTest::newRow("percentage as text") << (discharging + QStringList{"Percentage='full'"}) << true
                                        << PowerStatus{0, 0, 255, 7500};
    QTest::newRow("negative time") << (discharging + QStringList{"TimeToEmpty=int64 -60"}) << true
                                   << PowerStatus{0, 1, 85, -1};
    QTest::newRow("presence as a number")
        << (discharging + QStringList{"IsPresent=uint32 1"}) << true << PowerStatus{0, 255, 255, -1};
}

void TestPowerServices::batteryRead() {
    QFETCH(QStringList, settings);
    QFETCH(bool, onbattery);
    QFETCH(PowerStatus, status);
    for (const QString& setting : settings) {
        const QString answer = setDevice(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        QVERIFY2(!answer.startsWith("error"), qPrintable(answer));
    }
    QVERIFY(!setOnBattery(onbattery).startsWith("error"));
    auto battery = platform::makeBattery(m_connection.get());
    PowerStatus got;
    battery->read(got);
    QCOMPARE(int(got.acLineStatus), int(status.acLineStatus));
    QCOMPARE(int(got.batteryFlag), int(status.batteryFlag));
    QCOMPARE(int(got.batteryLifePercent), int(status.batteryLifePercent));
    QCOMPARE(got.batteryLifeTime, status.batteryLifeTime);
}

void TestPowerServices::batteryAbsent() {
    QVERIFY(m_bus->stopMock("upower"));
    auto battery = platform::makeBattery(m_connection.get());
    PowerStatus got{0, 1, 50, 60};
    battery->read(got);
    QCOMPARE(got, PowerStatus::unknown());
}

// A change UPower signals reaches the panel and the tray through the event
// loop, with the 10-second timer stopped; so does the daemon going away.
void TestPowerServices::changeReachesPanelAtOnce() {
    QVERIFY(!setDevice("Type", "uint32 2").startsWith("error"));
    QVERIFY(!setDevice("State", "uint32 2").startsWith("error"));
    QVERIFY(!setDevice("Percentage", "85.0").startsWith("error"));
    QVERIFY(!setDevice("TimeToEmpty", "int64 7500").startsWith("error"));
    QVERIFY(!setDevice("IsPresent", "true").startsWith("error"));
    QVERIFY(!setOnBattery(true).startsWith("error"));
    auto battery = platform::makeBattery(m_connection.get());
    FakeBatteryTray tray;
    FakeBatteryPanel panel;
    BatteryMonitor monitor(*battery, tray);
    monitor.setPanel(&panel);
    monitor.powerBroadcast();
    QCOMPARE(tray.hint, QStringLiteral("ZOL - Battery 85%, 0:02:05 d:h:m left"));
    QVERIFY(monitor.batteryStatusTimer.isActive());
    monitor.batteryStatusTimer.stop();

    QVERIFY(!setDevice("Percentage", "30.0").startsWith("error"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.shown.batteryStatus, QStringLiteral("30%, not charging"), 5000);
    QCOMPARE(tray.image, std::optional<int>(4));
    QVERIFY(monitor.batteryStatusTimer.isActive()); // the timer rule follows the broadcast

    QVERIFY(!setOnBattery(false).startsWith("error"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.shown.powerSource, QStringLiteral("Plugged in"), 5000);

    monitor.batteryStatusTimer.stop();
    QVERIFY(m_bus->stopMock("upower"));
    QTRY_COMPARE_WITH_TIMEOUT(tray.hint, QStringLiteral("Quellwatt"), 5000);
    QCOMPARE(panel.shown.powerSource, QStringLiteral("Unknown"));
    QVERIFY(!monitor.batteryStatusTimer.isActive());
}

void TestPowerServices::profiles() {
    auto profiles = platform::makePowerProfiles(m_connection.get());
    QCOMPARE(profiles->profiles(), (std::vector<std::string>{"power-saver", "balanced", "performance"}));
    QCOMPARE(profiles->activeProfile(), std::string("balanced"));
    const QList<PlanListRow> rows = listPowerPlans(*profiles);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[2], (PlanListRow{"High Performance", "performance", false}));
}

void TestPowerServices::switchReachesDaemon() {
    PlansOnBus rig(m_connection.get());
    auto& [params, controls, profiles, plans] = rig;
    plans.checkActivePowerPlan();
    QCOMPARE(controls.markList(), (Marks{false, true, false}));
    m_bus->clearCalls("power_profiles_daemon");
    plans.planButton3Click();
    QCOMPARE(m_bus->calls("power_profiles_daemon"),
             QStringList{R"(Set ["net.hadess.PowerProfiles", "ActiveProfile", "performance"])"});
    QCOMPARE(controls.markList(), (Marks{false, false, true}));
    plans.planButton1Click();
    QCOMPARE(profiles->activeProfile(), std::string("power-saver"));
    QCOMPARE(controls.markList(), (Marks{true, false, false}));
}

void TestPowerServices::refusedSwitch() {
    auto profiles = platform::makePowerProfiles(m_connection.get());
    QVERIFY(!profiles->setActiveProfile("turbo"));
    QVERIFY(!profiles->setActiveProfile("Performance"));
    Settings params = defaultPlanParams();
    params.pp_3g = QStringLiteral("turbo");
    FakePlanControls controls;
    PowerPlans plans(params, *profiles);
    plans.setControls(&controls);
    plans.planButton3Click();
    QCOMPARE(profiles->activeProfile(), std::string("balanced"));
    QCOMPARE(controls.markList(), (Marks{false, true, false}));
}

void TestPowerServices::profileChangedElsewhere() {
    PlansOnBus rig(m_connection.get());
    rig.plans.checkActivePowerPlan();
    QVERIFY(!ppdUpdate("ActiveProfile", "'power-saver'").startsWith("error"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.controls.markList(), (Marks{true, false, false}), 5000);
}

// The daemon ends: no plan is marked. It comes back (here with its first
// profile, "balanced"): the mark follows without a switch or a showing.
void TestPowerServices::profileFollowsDaemonRestart() {
    PlansOnBus rig(m_connection.get());
    QVERIFY(!ppdUpdate("ActiveProfile", "'performance'").startsWith("error"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.controls.markList(), (Marks{false, false, true}), 5000);
    QVERIFY(m_bus->stopMock("power_profiles_daemon"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.controls.markList(), (Marks{false, false, false}), 5000);
    QVERIFY(m_bus->startMock("power_profiles_daemon"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.controls.markList(), (Marks{false, true, false}), 5000);
}

void TestPowerServices::unexpectedProfileAnswers() {
    auto profiles = platform::makePowerProfiles(m_connection.get());
    QVERIFY(!ppdUpdate("Profiles", "@aa{sv} []").startsWith("error"));
    QVERIFY(profiles->profiles().empty());
    QVERIFY(listPowerPlans(*profiles).isEmpty());
    QVERIFY(!ppdUpdate("Profiles", "['balanced', 'performance']").startsWith("error"));
    QVERIFY(profiles->profiles().empty());
    QVERIFY(!ppdUpdate("Profiles", "[{'Driver': <'x'>}, {'Profile': <uint32 7>}, {'Profile': <'quiet'>}]")
                 .startsWith("error"));
    QCOMPARE(profiles->profiles(), std::vector<std::string>{"quiet"});

    QVERIFY(!ppdUpdate("ActiveProfile", "uint32 3").startsWith("error"));
    QCOMPARE(profiles->activeProfile(), std::string());
    Settings params = defaultPlanParams();
    FakePlanControls controls;
    controls.marks[1] = true;
    PowerPlans plans(params, *profiles);
    plans.setControls(&controls);
    plans.checkActivePowerPlan();
    QCOMPARE(controls.markList(), (Marks{false, false, false}));
}

void TestPowerServices::profilesAbsent() {
    QVERIFY(m_bus->stopMock("power_profiles_daemon"));
    auto profiles = platform::makePowerProfiles(m_connection.get());
    QVERIFY(profiles->profiles().empty());
    QCOMPARE(profiles->activeProfile(), std::string());
    QVERIFY(!profiles->setActiveProfile("balanced"));
    Settings params = defaultPlanParams();
    FakePlanControls controls;
    PowerPlans plans(params, *profiles);
    plans.setControls(&controls);
    plans.planButton2Click();
    QCOMPARE(controls.markList(), (Marks{false, false, false}));
}

static RegisterTest<TestPowerServices> registered;
#include "tst_powerservices.moc"

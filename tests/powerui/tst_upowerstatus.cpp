// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/upowerstatus.h"
#include "tests/support/testrunner.h"

#include <QTest>
#include <cmath>

using platform::PowerStatus;
using platform::UPowerValues;
Q_DECLARE_METATYPE(platform::UPowerValues)
Q_DECLARE_METATYPE(platform::PowerStatus)

// How UPower's answers fill the status record, bad answers included.
class TestUPowerStatus : public QObject {
    Q_OBJECT
private slots:
    void mapping_data();
    void mapping();
};

namespace {

UPowerValues battery(bool onBattery, std::uint32_t state, double percent, std::int64_t toEmpty) {
    UPowerValues v;
    v.reachable = true;
    v.onBattery = onBattery;
    v.isPresent = true;
    v.state = state;
    v.percentage = percent;
    v.timeToEmpty = toEmpty;
    return v;
}

} // namespace

void TestUPowerStatus::mapping_data() {
    QTest::addColumn<UPowerValues>("values");
    QTest::addColumn<PowerStatus>("status");

    QTest::newRow("daemon absent") << UPowerValues{} << PowerStatus{255, 255, 255, -1};
    UPowerValues desktop;
    desktop.reachable = true;
    desktop.onBattery = false;
    desktop.isPresent = false;
    QTest::newRow("desktop without battery") << desktop << PowerStatus{1, 128, 255, -1};
    UPowerValues nothing;
    nothing.reachable = true;
    QTest::newRow("daemon answers nothing useful") << nothing << PowerStatus{255, 255, 255, -1};
    QTest::newRow("discharging") << battery(true, 2, 85.4, 7500) << PowerStatus{0, 1, 85, 7500};
    QTest::newRow("charging at 100") << battery(false, 1, 100.0, 7500) << PowerStatus{1, 1 | 8, 100, -1};
    QTest::newRow("fully charged on mains") << battery(false, 4, 99.6, 0) << PowerStatus{1, 1, 100, -1};
    QTest::newRow("low") << battery(true, 2, 20.0, 1200) << PowerStatus{0, 2, 20, 1200};
    QTest::newRow("critical") << battery(true, 2, 3.0, 300) << PowerStatus{0, 2 | 4, 3, 300};
    QTest::newRow("state unknown") << battery(true, 0, 50.0, 0) << PowerStatus{0, 0, 50, -1};
    QTest::newRow("percentage above 100") << battery(true, 2, 150.0, 60) << PowerStatus{0, 0, 255, 60};
    QTest::newRow("negative percentage") << battery(true, 2, -3.0, 60) << PowerStatus{0, 0, 255, 60};
    QTest::newRow("percentage not a number") << battery(true, 2, std::nan(""), 60) << PowerStatus{0, 0, 255, 60};
    QTest::newRow("negative time") << battery(true, 2, 50.0, -5) << PowerStatus{0, 0, 50, -1};
    QTest::newRow("time beyond 32 bits") << battery(true, 2, 50.0, 5'000'000'000LL) << PowerStatus{0, 0, 50, -1};
    UPowerValues noOnBattery = battery(true, 2, 50.0, 60);
    noOnBattery.onBattery.reset();
    QTest::newRow("OnBattery missing") << noOnBattery << PowerStatus{255, 0, 50, 60};
    UPowerValues noPercent = battery(true, 2, 0, 60);
    noPercent.percentage.reset();
    noPercent.state.reset();
    QTest::newRow("percentage and state missing") << noPercent << PowerStatus{0, 0, 255, 60};
}

void TestUPowerStatus::mapping() {
    QFETCH(UPowerValues, values);
    QFETCH(PowerStatus, status);
    const PowerStatus got = platform::upowerStatus(values);
    QCOMPARE(int(got.acLineStatus), int(status.acLineStatus));
    QCOMPARE(int(got.batteryFlag), int(status.batteryFlag));
    QCOMPARE(int(got.batteryLifePercent), int(status.batteryLifePercent));
    QCOMPARE(got.batteryLifeTime, status.batteryLifeTime);
}

static RegisterTest<TestUPowerStatus> registered;
#include "tst_upowerstatus.moc"

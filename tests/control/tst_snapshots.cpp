// SPDX-License-Identifier: GPL-3.0-or-later

#include "control/programcontrol.h"
#include "core/daycount.h"
#include "tests/support/testrunner.h"

#include <QTest>

using platform::PowerStatus;

class TestControlSnapshots : public QObject {
    Q_OBJECT
private slots:
    void battery_data() {
        QTest::addColumn<int>("acLine");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("expectedPercent");
        QTest::addColumn<int>("expectedSeconds");
        QTest::newRow("discharging") << 0 << 1 << 80 << 7200 << true << "discharging"
                                     << "battery" << 80 << 7200;
        QTest::newRow("charging") << 1 << (1 | 8) << 55 << -1 << true << "charging"
                                  << "mains" << 55 << -1;
        QTest::newRow("full on mains") << 1 << 1 << 100 << -1 << true << "not charging"
                                       << "mains" << 100 << -1;
        QTest::newRow("percent unknown") << 0 << 2 << 255 << -1 << true << "discharging"
                                         << "battery" << -1 << -1;
        QTest::newRow("no battery") << 1 << 0x80 << 255 << -1 << false << "unknown"
                                    << "mains" << -1 << -1;
        QTest::newRow("nothing known") << 255 << 255 << 255 << -1 << false << "unknown"
                                       << "unknown" << -1 << -1;
    }
    void battery() {
        QFETCH(int, acLine);
        QFETCH(int, flag);
        QFETCH(int, percent);
        QFETCH(int, secondsLeft);
        const PowerStatus status{std::uint8_t(acLine), std::uint8_t(flag), std::uint8_t(percent), secondsLeft};
        const BatterySnapshot b = batterySnapshot(status);
        QTEST(b.present, "present");
        QTEST(b.state, "state");
        QTEST(b.source, "source");
        QTEST(b.percentage, "expectedPercent");
        QTEST(int(b.secondsLeft), "expectedSeconds");
    }

    // The moment a controller reads in epoch seconds is the wall clock the
    // task keeps, also across a change of the clocks (Berlin, set by ctest).
    void momentsInEpochSeconds_data() {
        QTest::addColumn<QDateTime>("local");
        QTest::newRow("summer") << QDateTime(QDate(2026, 6, 10), QTime(10, 0, 0));
        QTest::newRow("winter") << QDateTime(QDate(2026, 1, 10), QTime(23, 59, 59));
        QTest::newRow("after the spring change") << QDateTime(QDate(2026, 3, 29), QTime(3, 0, 0));
        QTest::newRow("before the spring change") << QDateTime(QDate(2026, 3, 29), QTime(1, 59, 59));
    }
    void momentsInEpochSeconds() {
        QFETCH(QDateTime, local);
        const double dayCount = toDayCount(local);
        QCOMPARE(dayCountEpochSecs(dayCount), local.toSecsSinceEpoch());
        QCOMPARE(epochSecsDayCount(local.toSecsSinceEpoch()), dayCount);
    }
};

static RegisterTest<TestControlSnapshots> registered;
#include "tst_snapshots.moc"

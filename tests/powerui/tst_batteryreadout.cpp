// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/batterystatus.h"
#include "tests/support/testrunner.h"

#include <QTest>
#include <limits>

using platform::PowerStatus;

// What one refresh shows for a power status: the panel's texts and
// pictures, the tray icon and its hint.
class TestBatteryReadout : public QObject {
    Q_OBJECT
private slots:
    void readout_data();
    void readout();
    void chargeThresholds_data();
    void chargeThresholds();
    void remainingTime_data();
    void remainingTime();
};

static const QString kKeep = QStringLiteral("<kept>");

void TestBatteryReadout::readout_data() {
    QTest::addColumn<int>("ac");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("powersource");
    QTest::addColumn<int>("stateimage");
    QTest::addColumn<int>("chargeimage");
    QTest::addColumn<QString>("batstatus");
    QTest::addColumn<QString>("batlife");
    QTest::addColumn<int>("trayimage"); // -1: unchanged
    QTest::addColumn<QString>("trayhint");

    QTest::newRow("mains without battery")
        << 1 << 128 << 255 << -1 << "Plugged in" << 2 << 8 << "No battery" << kKeep << 1 << "Quellwatt";
    QTest::newRow("everything unknown") << 255 << 255 << 255 << -1 << "Unknown" << 2 << 8 << "No battery" << kKeep << 1
                                        << "Quellwatt";
    QTest::newRow("on battery, time known") << 0 << 1 << 85 << 7500 << "Battery" << 0 << 6 << "85%, not charging"
                                            << "0:02:05 d:h:m" << 6 << "ZOL - Battery 85%, 0:02:05 d:h:m left";
    QTest::newRow("charging at 100 %") << 1 << 9 << 100 << -1 << "Plugged in" << 1 << 7 << "100%, charging"
                                       << "Unknown" << 7 << "ZOL - Battery 100%";
    QTest::newRow("unknown remaining time") << 0 << 2 << 15 << -1 << "Battery" << 0 << 3 << "15%, not charging"
                                            << "Unknown" << 3 << "ZOL - Battery 15%";
    QTest::newRow("a day and more") << 0 << 1 << 95 << 90061 << "Battery" << 0 << 7 << "95%, not charging"
                                    << "1:01:01 d:h:m" << 7 << "ZOL - Battery 95%, 1:01:01 d:h:m left";
    QTest::newRow("source unknown, battery present") << 7 << 8 << 50 << -1 << "Unknown" << 2 << 5 << "50%, charging"
                                                     << "Unknown" << 5 << "ZOL - Battery 50%";
    QTest::newRow("charge unknown, battery present")
        << 0 << 0 << 255 << 600 << "Battery" << 0 << 8 << "not charging"
        << "0:00:10 d:h:m" << -1 << "ZOL - Battery Unknown, 0:00:10 d:h:m left";
    QTest::newRow("charge above 100") << 1 << 8 << 101 << -1 << "Plugged in" << 1 << 8 << "charging"
                                      << "Unknown" << -1 << "ZOL - Battery Unknown";
    QTest::newRow("no time left yet") << 0 << 0 << 40 << 0 << "Battery" << 0 << 4 << "40%, not charging"
                                      << "0:00:00 d:h:m" << 4 << "ZOL - Battery 40%, 0:00:00 d:h:m left";
}

void TestBatteryReadout::readout() {
    QFETCH(int, ac);
    QFETCH(int, flag);
    QFETCH(int, percent);
    QFETCH(int, seconds);
    const PowerStatus status{static_cast<std::uint8_t>(ac), static_cast<std::uint8_t>(flag),
                             static_cast<std::uint8_t>(percent), seconds};
    const BatteryReadout out = batteryReadout(status);
    QTEST(out.powerSource, "powersource");
    QTEST(out.stateImage, "stateimage");
    QTEST(out.chargeImage, "chargeimage");
    QTEST(out.batteryStatus, "batstatus");
    QTEST(out.batteryLife.value_or(kKeep), "batlife");
    QTEST(out.trayImage.value_or(-1), "trayimage");
    QTEST(out.trayHint, "trayhint");
}

void TestBatteryReadout::chargeThresholds_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("image");
    const int cases[][2] = {{0, 3},  {20, 3}, {21, 4}, {40, 4},  {41, 5},  {60, 5},
                            {61, 6}, {90, 6}, {91, 7}, {100, 7}, {101, 8}, {255, 8}};
    for (const auto& c : cases)
        QTest::addRow("%d %%", c[0]) << c[0] << c[1];
}

void TestBatteryReadout::chargeThresholds() {
    QFETCH(int, percent);
    QFETCH(int, image);
    const PowerStatus status{0, 0, static_cast<std::uint8_t>(percent), -1};
    QCOMPARE(batteryReadout(status).chargeImage, image);
}

void TestBatteryReadout::remainingTime_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("seconds dropped") << 59 << "0:00:00 d:h:m";
    QTest::newRow("two hours five minutes") << 7500 << "0:02:05 d:h:m";
    QTest::newRow("one day one hour one minute one second") << 90061 << "1:01:01 d:h:m";
    QTest::newRow("days unpadded") << 12 * 86400 + 23 * 3600 + 59 * 60 + 59 << "12:23:59 d:h:m";
    QTest::newRow("largest") << std::numeric_limits<std::int32_t>::max() << "24855:03:14 d:h:m";
}

void TestBatteryReadout::remainingTime() {
    QFETCH(int, seconds);
    QTEST(batteryLifeText(seconds), "text");
}

static RegisterTest<TestBatteryReadout> registered;
#include "tst_batteryreadout.moc"

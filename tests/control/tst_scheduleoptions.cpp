// SPDX-License-Identifier: GPL-3.0-or-later

#include "control/scheduleoptions.h"
#include "core/scheduledtask.h"
#include "tests/support/testrunner.h"

#include <QCoreApplication>
#include <QTest>

Q_DECLARE_METATYPE(ScheduleError)
Q_DECLARE_METATYPE(ScheduleOptions)

namespace {

ScheduleOptions options(int warning, const QString& wait, bool execDelayed) {
    ScheduleOptions o;
    o.warning = warning;
    o.wait = wait;
    o.execDelayed = execDelayed;
    return o;
}

} // namespace

class TestScheduleOptions : public QObject {
    Q_OBJECT
private slots:
    // Each case starts from warning 7, no wait, not delayed: a failed read
    // leaves them all, a good one changes only what it names.
    void reads_data() {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<ScheduleError>("error");
        QTest::addColumn<ScheduleOptions>("expected");
        const ScheduleOptions start = options(7, {}, false);
        QTest::newRow("none") << QVariantMap{} << ScheduleError::None << start;
        QTest::newRow("warning u") << QVariantMap{{"warning", QVariant::fromValue(15u)}} << ScheduleError::None
                                   << options(15, {}, false);
        QTest::newRow("warning 0") << QVariantMap{{"warning", 0}} << ScheduleError::None << options(0, {}, false);
        QTest::newRow("warning from JSON")
            << QVariantMap{{"warning", 30.0}} << ScheduleError::None << options(30, {}, false);
        QTest::newRow("warning fraction") << QVariantMap{{"warning", 1.5}} << ScheduleError::BadType << start;
        QTest::newRow("warning text") << QVariantMap{{"warning", "10"}} << ScheduleError::BadType << start;
        QTest::newRow("warning bool") << QVariantMap{{"warning", true}} << ScheduleError::BadType << start;
        QTest::newRow("warning negative") << QVariantMap{{"warning", -1}} << ScheduleError::BadValue << start;
        QTest::newRow("warning too big") << QVariantMap{{"warning", QVariant::fromValue(qulonglong(1) << 40)}}
                                         << ScheduleError::BadValue << start;
        QTest::newRow("cpuidle") << QVariantMap{{"wait", "cpuidle"}} << ScheduleError::None
                                 << options(7, "cpuidle", false);
        QTest::newRow("wait empty") << QVariantMap{{"wait", ""}} << ScheduleError::None << start;
        QTest::newRow("wait unknown") << QVariantMap{{"wait", "CPUIDLE"}} << ScheduleError::BadValue << start;
        QTest::newRow("wait number") << QVariantMap{{"wait", 1}} << ScheduleError::BadType << start;
        QTest::newRow("execdelayed") << QVariantMap{{"execdelayed", true}} << ScheduleError::None
                                     << options(7, {}, true);
        QTest::newRow("execdelayed int") << QVariantMap{{"execdelayed", 1}} << ScheduleError::BadType << start;
        QTest::newRow("all") << QVariantMap{{"warning", 5}, {"wait", "cpuidle"}, {"execdelayed", true}}
                             << ScheduleError::None << options(5, "cpuidle", true);
        QTest::newRow("unknown name") << QVariantMap{{"Warning", 5}} << ScheduleError::UnknownOption << start;
        ScheduleOptions away = start;
        away.wait = QStringLiteral("inactive");
        away.inactive = 1800;
        QTest::newRow("inactive") << QVariantMap{{"wait", "inactive"}, {"inactive", QVariant::fromValue(1800u)}}
                                  << ScheduleError::None << away;
        QTest::newRow("inactive 0") << QVariantMap{{"wait", "inactive"}, {"inactive", 0}} << ScheduleError::BadValue
                                    << start;
        ScheduleOptions battery = start;
        battery.wait = QStringLiteral("battery");
        battery.battery = 10;
        QTest::newRow("battery") << QVariantMap{{"wait", "battery"}, {"battery", 10}} << ScheduleError::None << battery;
        QTest::newRow("battery 100") << QVariantMap{{"battery", 100}} << ScheduleError::BadValue << start;
        QTest::newRow("process number") << QVariantMap{{"process", 4242}} << ScheduleError::BadType << start;
        QTest::newRow("wait none") << QVariantMap{{"wait", "none"}} << ScheduleError::BadValue << start;
        // One bad option spoils the whole read: nothing is half taken.
        QTest::newRow("good and bad") << QVariantMap{{"warning", 5}, {"wait", "x"}} << ScheduleError::BadValue << start;
    }
    void reads() {
        QFETCH(QVariantMap, values);
        QFETCH(ScheduleError, error);
        QFETCH(ScheduleOptions, expected);
        ScheduleOptions read = options(7, {}, false);
        const ScheduleOutcome outcome = readScheduleOptions(values, read);
        QCOMPARE(outcome.error, error);
        QCOMPARE(outcome.message.isEmpty(), error == ScheduleError::None);
        QCOMPARE(read, expected);
    }

    void appliedAsTheTimerDialogSetsThem() {
        ScheduledTask task;
        task.maxawaytime = 5;
        applyScheduleOptions(options(20, "cpuidle", true), task);
        QCOMPARE(task.warningtime, 20);
        QVERIFY(task.waitidle);
        QVERIFY(task.execdelayed);
        QCOMPARE(task.maxawaytime, 5);
        applyScheduleOptions(options(0, {}, false), task);
        QCOMPARE(task.warningtime, 0);
        QVERIFY(!task.waitidle);
        QVERIFY(!task.execdelayed);
    }

    // A wait without its value, out of range, or for a process that is
    // none of the user's: refused with the reason.
    void waitSettled_data() {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<bool>("ok");
        QTest::newRow("battery") << QVariantMap{{"wait", "battery"}, {"battery", 5}} << true;
        QTest::newRow("battery without percent") << QVariantMap{{"wait", "battery"}} << false;
        QTest::newRow("network") << QVariantMap{{"wait", "network"}, {"kibps", 10}} << true;
        QTest::newRow("network without rate") << QVariantMap{{"wait", "network"}} << false;
        QTest::newRow("inactive without time") << QVariantMap{{"wait", "inactive"}} << false;
        QTest::newRow("no such process") << QVariantMap{{"wait", "process"}, {"process", "quellwatt-no-such-process"}}
                                         << false;
        QTest::newRow("this test's process")
            << QVariantMap{{"wait", "process"}, {"process", QString::number(QCoreApplication::applicationPid())}}
            << true;
    }
    void waitSettled() {
        QFETCH(QVariantMap, values);
        QFETCH(bool, ok);
        ScheduleOptions read;
        QVERIFY(readScheduleOptions(values, read).ok());
        ScheduledTask task;
        applyScheduleOptions(read, task);
        const ScheduleOutcome outcome = settleScheduleWait(task);
        QCOMPARE(outcome.ok(), ok);
        QCOMPARE(outcome.error, ok ? ScheduleError::None : ScheduleError::BadValue);
        if (values.value("wait").toString() == u"process" && ok)
            QCOMPARE(task.waitpid, int(QCoreApplication::applicationPid()));
    }
};

static RegisterTest<TestScheduleOptions> registered;
#include "tst_scheduleoptions.moc"

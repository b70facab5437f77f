// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/datetimetext.h"
#include "mockbus.h"
#include "platform/dbus.h"
#include "platform/wallclocktimer.h"
#include "power/busnotifier.h"
#include "scheduler/scheduler.h"
#include "scheduler/wallclockwakeup.h"
#include "tests/fakes/fakescheduler.h"
#include "tests/fakes/fakewallclock.h"
#include "tests/support/testrunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr qint64 kSecond = 1000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

qint64 instantOf(const QDate& date, const QTime& time) {
    return QDateTime(date, time).toMSecsSinceEpoch();
}

// The engine asleep on the wall clock's wake-up, the wall clock a fake one
// (also the engine's clock); a task "zol shutdown" without a warning and
// with a 5-minute grace time.
struct WallRig {
    FakeWallClock wall;
    WallClockWakeUp execTimer;
    ScheduledTask task;
    RecordingBalloons balloons;
    RecordingRunner runner;
    AnsweringConfirmation confirmation;
    RecordingTimerImages images;
    Scheduler engine{task, wall, execTimer, balloons, runner, confirmation, images};

    explicit WallRig(const QDateTime& start, platform::DBusConnection* systemBus = nullptr)
        : wall(start), execTimer(wall, systemBus) {
        task.command = QStringLiteral("zol shutdown");
        task.maxawaytime = 5;
    }
    void arm(const QDate& date, const QTime& time) {
        task.datetime = toDayCount(date, time);
        task.enabled = true;
        engine.armTimer();
    }
    QString executedAt() const {
        const QString text = balloons.texts.constLast();
        return text.mid(text.indexOf(QStringLiteral("Execution datetime ")) + 19);
    }
};

// logind's PrepareForSleep(start) emitted on the mock system bus; the mock's
// answer, which starts with "error" when it failed.
QString emitPrepareForSleep(MockBus& bus, bool start) {
    return bus.call(MockBus::Bus::System, QStringLiteral("org.freedesktop.login1"),
                    QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.DBus.Mock.EmitSignal"),
                    QStringLiteral("('org.freedesktop.login1.Manager', 'PrepareForSleep', 'b', [<%1>])")
                        .arg(start ? "true" : "false"));
}

} // namespace

// The armed task on the wall clock's wake-up: it sleeps until its moment,
// and a clock set forwards or back, a change of daylight saving time or a
// moment already passed give the decisions a look at the clock every second
// would have given.
class TestSchedulerWakeUp : public QObject {
    Q_OBJECT
private slots:
    void dayAheadSleepsUntilTheMoment() {
        WallRig rig(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
        rig.arm(QDate(2026, 6, 11), QTime(10, 0));
        QVERIFY(rig.images.statusVisible);
        QVERIFY(rig.wall.armed);
        QCOMPARE(rig.wall.armedAt, instantOf(QDate(2026, 6, 11), QTime(10, 0)));
        rig.wall.advance(kDay - 1);
        QCOMPARE(rig.wall.fired, 0);
        QCOMPARE(rig.wall.arms, 1);
        QVERIFY(rig.runner.started.isEmpty());
        rig.wall.advance(1);
        QCOMPARE(rig.runner.started, QStringList{QStringLiteral("zol shutdown")});
        QCOMPARE(rig.balloons.titles, QStringList{QStringLiteral("ZOL Timer execution.")});
        QCOMPARE(rig.executedAt(), dateTimeText(rig.task.datetime));
        QVERIFY(!rig.task.enabled);
        QVERIFY(!rig.images.statusVisible);
        QVERIFY(!rig.execTimer.isActive());
        QVERIFY(!rig.wall.armed);
    }

    void clockSet_data() {
        QTest::addColumn<qint64>("jump");
        QTest::addColumn<QString>("balloon"); // at the jump; none: the task sleeps on
        QTest::newRow("forwards past the moment, within the grace time")
            << kDay + 3 * kMinute << "ZOL Timer execution.";
        QTest::newRow("forwards past the moment, beyond the grace time")
            << kDay + 7 * kMinute << "ZOL Timer expired and won't run!";
        QTest::newRow("forwards, short of the moment") << 12 * kHour << "";
        QTest::newRow("backwards") << -kHour << "";
    }
    void clockSet() {
        QFETCH(qint64, jump);
        QFETCH(QString, balloon);
        WallRig rig(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
        rig.arm(QDate(2026, 6, 11), QTime(10, 0));
        const qint64 moment = rig.wall.armedAt;
        rig.wall.advance(kMinute);
        rig.wall.jump(jump);
        if (!balloon.isEmpty()) {
            QCOMPARE(rig.balloons.titles, QStringList{balloon});
            QCOMPARE(rig.runner.started.size(), balloon.contains(u"expired") ? 0 : 1);
            QVERIFY(!rig.task.enabled);
            QVERIFY(!rig.wall.armed);
            return;
        }
        // Asleep again for the same moment, which the clock now reaches
        // sooner or later than planned.
        QVERIFY(rig.balloons.titles.isEmpty());
        QVERIFY(rig.wall.armed);
        QCOMPARE(rig.wall.armedAt, moment);
        rig.wall.advance(moment - rig.wall.nowMs() - 1);
        QVERIFY(rig.runner.started.isEmpty());
        rig.wall.advance(1);
        QCOMPARE(rig.runner.started.size(), 1);
        QCOMPARE(rig.executedAt(), dateTimeText(rig.task.datetime));
    }

    // Clocks going forward skip 02:00-03:00: a task at 02:30 is due at the
    // skip, on time, as the clock reads 03:00.
    void momentInTheSkippedHour() {
        WallRig rig(QDateTime(QDate(2027, 3, 27), QTime(22, 0)));
        rig.arm(QDate(2027, 3, 28), QTime(2, 30));
        QCOMPARE(rig.wall.armedAt, instantOf(QDate(2027, 3, 28), QTime(3, 0)));
        rig.wall.advance(rig.wall.armedAt - rig.wall.nowMs());
        QCOMPARE(rig.balloons.titles, QStringList{QStringLiteral("ZOL Timer execution.")});
        QCOMPARE(rig.executedAt(), dateTimeText(toDayCount(QDate(2027, 3, 28), QTime(3, 0))));
    }

    // A stored task found at start with its moment passed is decided at once
    // (the next look of the event loop), not a second later.
    void passedMomentAtStart_data() {
        QTest::addColumn<int>("lateMinutes");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("within the grace time") << 2 << "ZOL Timer execution.";
        QTest::newRow("beyond the grace time") << 7 << "ZOL Timer expired and won't run!";
    }
    void passedMomentAtStart() {
        QFETCH(int, lateMinutes);
        QFETCH(QString, balloon);
        WallRig rig(QDateTime(QDate(2026, 6, 10), QTime(10, lateMinutes)));
        rig.task.datetime = toDayCount(QDate(2026, 6, 10), QTime(10, 0));
        rig.task.enabled = true;
        rig.engine.resume();
        QVERIFY(rig.balloons.titles.isEmpty()); // not from within the arming
        rig.wall.processPending();
        QCOMPARE(rig.balloons.titles, QStringList{balloon});
    }

    // Local time that reads earlier than the timer's clock says it should
    // (a zone changed under the program): the look is taken again a second
    // later, not at once over and over.
    void localTimeBehindTheTimer() {
        FakeWallClock wall(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
        SteppingClock local;
        local.set(QDate(2026, 6, 10), QTime(9, 0));
        WallClockWakeUp execTimer(wall, nullptr);
        ScheduledTask task;
        RecordingBalloons balloons;
        RecordingRunner runner;
        AnsweringConfirmation confirmation;
        RecordingTimerImages images;
        Scheduler engine(task, local, execTimer, balloons, runner, confirmation, images);
        task.command = QStringLiteral("zol lock");
        task.datetime = toDayCount(QDate(2026, 6, 10), QTime(9, 30));
        task.enabled = true;
        engine.armTimer();
        QCOMPARE(wall.armedAt, wall.nowMs()); // 09:30 has passed for the timer
        wall.processPending();
        QVERIFY(wall.armed);
        QCOMPARE(wall.armedAt, wall.nowMs() + kSecond);
        local.set(QDate(2026, 6, 10), QTime(9, 30));
        wall.advance(kSecond);
        QCOMPARE(runner.started, QStringList{QStringLiteral("zol lock")});
    }
};

// The return from sleep, told by logind on the system bus, wakes the
// engine: a moment passed while the machine slept is decided then.
class TestSchedulerResume : public QObject {
    Q_OBJECT
private slots:
    void resumeWakesTheEngine() {
        MockBus bus({QStringLiteral("logind")});
        QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
        platform::DBusConnectionHandle system = platform::openSystemBus();
        BusNotifier pump(*system);
        WallRig rig(QDateTime(QDate(2026, 6, 10), QTime(10, 0)), system.get());
        rig.arm(QDate(2026, 6, 10), QTime(11, 0));
        rig.wall.sleep(kHour + 2 * kMinute);
        QVERIFY(!emitPrepareForSleep(bus, true).startsWith(u"error"));
        QVERIFY(!emitPrepareForSleep(bus, false).startsWith(u"error"));
        QTRY_COMPARE(rig.runner.started.size(), 1);
        QCOMPARE(rig.balloons.titles, QStringList{QStringLiteral("ZOL Timer execution.")});
        QCOMPARE(rig.wall.fired, 0); // the timer itself had not been read
    }

    // Only the return counts: the notice before sleep wakes nothing.
    void onlyTheReturnCounts() {
        MockBus bus({QStringLiteral("logind")});
        QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
        platform::DBusConnectionHandle system = platform::openSystemBus();
        BusNotifier pump(*system);
        FakeWallClock wall(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
        WallClockWakeUp wakeup(wall, system.get());
        int wakes = 0;
        wakeup.setHandler([&wakes] { ++wakes; });
        wakeup.arm(toDayCount(QDate(2026, 6, 11), QTime(10, 0)));
        for (bool start : {true, false, true, false})
            QVERIFY(!emitPrepareForSleep(bus, start).startsWith(u"error"));
        QTRY_COMPARE(wakes, 2);
    }
};

// The system's wall-clock timer (a timerfd) behind the wake-up, on the event
// loop: it fires at its moment, at once for a passed one, never once
// stopped, and tells a replaced zone file.
class TestWallClockTimer : public QObject {
    Q_OBJECT
private slots:
    void firesAtItsMoment_data() {
        QTest::addColumn<int>("aheadMs");
        QTest::newRow("ahead") << 50;
        QTest::newRow("passed") << -86400 * 1000;
    }
    void firesAtItsMoment() {
        QFETCH(int, aheadMs);
        QTemporaryDir zone;
        const auto timer = platform::makeWallClockTimer(zone.filePath(QStringLiteral("localtime")).toStdString());
        QVERIFY(timer->pollDescriptor() >= 0);
        WallClockWakeUp wakeup(*timer, nullptr);
        int wakes = 0;
        wakeup.setHandler([&wakes] { ++wakes; });
        const QDateTime at = QDateTime::currentDateTime().addMSecs(aheadMs);
        wakeup.arm(toDayCount(at));
        QCOMPARE(wakes, 0);
        QTRY_COMPARE(wakes, 1);
        QVERIFY(QDateTime::currentDateTime() >= at);
    }

    void stoppedNeverFires() {
        QTemporaryDir zone;
        const auto stoppedTimer =
            platform::makeWallClockTimer(zone.filePath(QStringLiteral("localtime")).toStdString());
        const auto laterTimer = platform::makeWallClockTimer(zone.filePath(QStringLiteral("localtime")).toStdString());
        WallClockWakeUp stopped(*stoppedTimer, nullptr);
        WallClockWakeUp later(*laterTimer, nullptr);
        int stoppedWakes = 0, laterWakes = 0;
        stopped.setHandler([&stoppedWakes] { ++stoppedWakes; });
        later.setHandler([&laterWakes] { ++laterWakes; });
        const QDateTime now = QDateTime::currentDateTime();
        stopped.arm(toDayCount(now.addMSecs(20)));
        later.arm(toDayCount(now.addMSecs(120)));
        stopped.stop();
        QTRY_COMPARE(laterWakes, 1);
        QCOMPARE(stoppedWakes, 0);
    }

    // The desktop's time settings replace the zone file by renaming a new
    // one over it.
    void zoneFileReplaced() {
        QTemporaryDir zone;
        const QString path = zone.filePath(QStringLiteral("localtime"));
        const auto write = [](const QString& file, const char* text) {
            QFile out(file);
            return out.open(QIODevice::WriteOnly) && out.write(text) > 0;
        };
        QVERIFY(write(path, "zone one"));
        const auto timer = platform::makeWallClockTimer(path.toStdString());
        WallClockWakeUp wakeup(*timer, nullptr);
        int wakes = 0;
        wakeup.setHandler([&wakes] { ++wakes; });
        wakeup.arm(toDayCount(QDateTime::currentDateTime().addDays(1)));
        const QString next = zone.filePath(QStringLiteral("localtime.new"));
        QVERIFY(write(next, "zone two"));
        QCOMPARE(std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()), 0);
        QTRY_COMPARE(wakes, 1);
        QVERIFY(wakeup.isActive());
    }
};

static RegisterTest<TestSchedulerWakeUp> registeredWakeUp;
static RegisterTest<TestSchedulerResume> registeredResume;
static RegisterTest<TestWallClockTimer> registeredTimer;
#include "tst_wakeup.moc"

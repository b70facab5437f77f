// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/datetimetext.h"
#include "scheduler/launcherrunner.h"
#include "scheduler/scheduler.h"
#include "tests/scheduler/enginerig.h"
#include "tests/support/testrunner.h"

#include <QTest>

namespace {

// The engine rig with a command and no warning.
struct Rig : EngineRig {
    Rig() {
        task.command = QStringLiteral("zol shutdown");
        task.warningtime = 0;
    }
    void arm(double secondsahead) { EngineRig::arm(clock.moment + secondsahead / 86400.0); }
    // The state the invariant allows: no task, armed, or waiting for idle.
    void checkInvariant() const {
        if (!task.enabled)
            QVERIFY(!execTimer.isActive());
        QCOMPARE(images.statusVisible, task.enabled);
    }
};

} // namespace

class TestSchedulerEngine : public QObject {
    Q_OBJECT
private slots:
    void runsAtFirstTickAtOrAfterMoment() {
        Rig rig;
        rig.arm(10);
        QVERIFY(rig.execTimer.isActive());
        QCOMPARE(rig.execTimer.moment, rig.task.datetime);
        QVERIFY(rig.images.statusVisible);
        for (int i = 0; i < 9; ++i) {
            rig.clock.advance(1);
            rig.execTimer.wake();
        }
        QVERIFY(rig.runner.started.isEmpty());
        QVERIFY(rig.task.enabled);
        double scheduled = rig.task.datetime;
        rig.clock.advance(1.2);
        rig.execTimer.wake();
        QCOMPARE(rig.runner.started, QStringList{QStringLiteral("zol shutdown")});
        QCOMPARE(rig.balloons.titles, QStringList{QStringLiteral("ZOL Timer execution.")});
        QCOMPARE(rig.balloons.texts.constFirst(),
                 QStringLiteral("zol shutdown\r\nScheduled datetime ") + dateTimeText(scheduled) +
                     QStringLiteral("\r\nExecution datetime ") + dateTimeText(rig.clock.moment));
        QCOMPARE(rig.balloons.timeouts, QList<int>{3000});
        QCOMPARE(rig.balloons.kinds, QList<BalloonKind>{BalloonKind::TaskRun});
        QVERIFY(!rig.task.enabled);
        rig.checkInvariant();
        QVERIFY(rig.confirmation.asked.isEmpty());
        // No task left: later ticks run nothing.
        rig.execTimer.wake();
        QCOMPARE(rig.runner.started.size(), 1);
    }

    void graceRule_data() {
        QTest::addColumn<int>("latesecs");
        QTest::addColumn<int>("maxawaytime");
        QTest::addColumn<bool>("execdelayed");
        QTest::addColumn<bool>("runs");
        QTest::newRow("7 min late, 5 min grace") << 420 << 5 << false << false;
        QTest::newRow("7 min late, 10 min grace") << 420 << 10 << false << true;
        QTest::newRow("7 min late, run late always") << 420 << 5 << true << true;
        QTest::newRow("a year late, run late always") << 365 * 86400 << 5 << true << true;
        QTest::newRow("exactly the grace time late") << 300 << 5 << false << true;
        QTest::newRow("a second beyond the grace time") << 301 << 5 << false << false;
        QTest::newRow("grace check off") << 86400 << 0 << false << true;
        QTest::newRow("negative grace") << 1 << -1 << false << false;
    }
    void graceRule() {
        QFETCH(int, latesecs);
        QFETCH(int, maxawaytime);
        QFETCH(bool, execdelayed);
        QFETCH(bool, runs);
        Rig rig;
        rig.task.maxawaytime = maxawaytime;
        rig.task.execdelayed = execdelayed;
        rig.arm(-latesecs);
        rig.execTimer.wake();
        QVERIFY(!rig.task.enabled);
        rig.checkInvariant();
        QCOMPARE(rig.runner.started.size(), runs ? 1 : 0);
        QCOMPARE(rig.balloons.titles.size(), 1);
        if (runs)
            return;
        QCOMPARE(rig.balloons.titles.constFirst(), QStringLiteral("ZOL Timer expired and won't run!"));
        QCOMPARE(rig.balloons.kinds.constFirst(), BalloonKind::Plain);
        QCOMPARE(rig.balloons.texts.constFirst(),
                 dateTimeText(rig.task.datetime) +
                     QStringLiteral(": zol shutdown\r\nThis task will not be executed because the computer was "
                                    "unavailable at that time!"));
        QCOMPARE(rig.balloons.timeouts.constFirst(), 8000);
    }

    void startupResumption_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("maxawaytime");
        QTest::addColumn<bool>("armed");
        QTest::newRow("pending task") << true << 5 << true;
        QTest::newRow("pending task, grace check off") << true << 0 << false;
        QTest::newRow("no task") << false << 5 << false;
    }
    void startupResumption() {
        QFETCH(bool, enabled);
        QFETCH(int, maxawaytime);
        QFETCH(bool, armed);
        Rig rig;
        rig.task.enabled = enabled;
        rig.task.execdelayed = true;
        rig.task.maxawaytime = maxawaytime;
        rig.task.datetime = rig.clock.moment - 1;
        rig.engine.resume();
        QCOMPARE(rig.task.enabled, armed);
        QCOMPARE(rig.execTimer.isActive(), armed);
        rig.checkInvariant();
        QVERIFY(rig.balloons.titles.isEmpty());
        if (armed) {
            rig.execTimer.wake();
            QCOMPARE(rig.runner.started.size(), 1);
        }
    }

    // A stored task whose moment could not be read is not armed and never
    // runs: a balloon names the value, and the disabled task is saved.
    void unreadMomentIsNotRun() {
        Rig rig;
        int saves = 0;
        rig.engine.setTaskSaver([&] { saves += rig.task.enabled ? 100 : 1; });
        rig.task.command = QStringLiteral("zol shutdown");
        rig.task.enabled = true;
        rig.task.warningtime = 0;
        rig.engine.resume(QStringLiteral("04.01.2027 09:00:00"));
        QVERIFY(!rig.task.enabled);
        QVERIFY(!rig.execTimer.isActive());
        rig.checkInvariant();
        QCOMPARE(saves, 1);
        QCOMPARE(rig.balloons.titles, QStringList{QStringLiteral("ZOL Timer disabled!")});
        QVERIFY(rig.balloons.texts.constFirst().startsWith(QStringLiteral("zol shutdown\r\n")));
        QVERIFY(rig.balloons.texts.constFirst().contains(QStringLiteral("timer_datetime=\"04.01.2027 09:00:00\"")));
        rig.execTimer.wake();
        rig.clock.advance(60);
        rig.execTimer.wake();
        QVERIFY(rig.runner.started.isEmpty());
        QVERIFY(!rig.images.statusVisible);
    }

    // A task that was waiting for idle when the program ended is re-armed and
    // passes the grace check again before it waits anew.
    void resumedIdleTaskPassesGraceCheckFirst() {
        Rig rig;
        rig.task.waitidle = true;
        rig.task.enabled = true;
        rig.task.datetime = rig.clock.moment - 7 / 1440.0;
        rig.engine.resume();
        rig.execTimer.wake();
        QCOMPARE(rig.idleWait.starts, 0);
        QCOMPARE(rig.balloons.titles, QStringList{QStringLiteral("ZOL Timer expired and won't run!")});
        QCOMPARE(rig.idleWait.stops, 1);
    }

    void confirmation_data() {
        QTest::addColumn<int>("warningtime");
        QTest::addColumn<bool>("disablewarning");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("runs");
        QTest::newRow("confirmed") << 15 << false << true << true << true;
        QTest::newRow("cancelled") << 15 << false << false << true << false;
        QTest::newRow("no warning time") << 0 << false << false << false << true;
        QTest::newRow("negative warning time") << -3 << false << false << false << true;
        QTest::newRow("warning skipped by run-now") << 15 << true << false << false << true;
    }
    void confirmation() {
        QFETCH(int, warningtime);
        QFETCH(bool, disablewarning);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, runs);
        Rig rig;
        rig.task.warningtime = warningtime;
        rig.task.disablewarning = disablewarning;
        rig.confirmation.answer = answer;
        // The task is cleared before the confirmation shows.
        bool clearedFirst = false;
        rig.confirmation.during = [&] { clearedFirst = !rig.task.enabled && !rig.images.statusVisible; };
        // The cleared task is saved before the command starts or once it is
        // refused (a program killed then must not find the task armed
        // again).
        QStringList saves;
        rig.engine.setTaskSaver([&] {
            saves << QStringLiteral("%1 after %2 starts")
                         .arg(rig.task.enabled ? "armed" : "cleared")
                         .arg(rig.runner.started.size());
        });
        rig.arm(0);
        rig.execTimer.wake();
        QCOMPARE(rig.confirmation.asked.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY(clearedFirst);
        QCOMPARE(saves, QStringList{"cleared after 0 starts"});
        QCOMPARE(rig.runner.started.size(), runs ? 1 : 0);
        QCOMPARE(rig.balloons.titles.size(), runs ? 1 : 0);
        QVERIFY(!rig.task.enabled);
        rig.checkInvariant();
    }

    // A new task armed while the confirmation is open is not the one that was
    // confirmed: the confirmed one runs, the new one stays armed for its time.
    void taskArmedDuringConfirmationStaysArmed() {
        Rig rig;
        rig.task.warningtime = 10;
        rig.confirmation.during = [&] {
            rig.task.command = QStringLiteral("zol restart");
            rig.task.datetime = rig.clock.moment + 1;
            rig.task.enabled = true;
            rig.engine.armTimer();
        };
        // The save comes once the confirmation is answered, so the file
        // holds the new task armed, not the confirmed one cleared.
        QStringList saves;
        rig.engine.setTaskSaver([&] { saves << (rig.task.enabled ? rig.task.command : QStringLiteral("cleared")); });
        rig.arm(0);
        rig.execTimer.wake();
        QCOMPARE(rig.runner.started, QStringList{QStringLiteral("zol shutdown")});
        QVERIFY(rig.balloons.texts.constFirst().startsWith(QStringLiteral("zol shutdown\r\n")));
        QVERIFY(rig.task.enabled);
        QVERIFY(rig.execTimer.isActive());
        QCOMPARE(saves, QStringList{QStringLiteral("zol restart")});
    }

    void stopWhileArmed_data() {
        QTest::addColumn<bool>("waitidle");
        QTest::newRow("plain task") << false;
        QTest::newRow("task that would wait for idle") << true;
    }
    void stopWhileArmed() {
        QFETCH(bool, waitidle);
        Rig rig;
        rig.task.waitidle = waitidle;
        rig.arm(60);
        rig.engine.timerStatusImageClicked();
        QVERIFY(!rig.task.enabled);
        rig.checkInvariant();
        // The meter is hidden even though the wait had not begun.
        QCOMPARE(rig.idleWait.stops, waitidle ? 1 : 0);
        rig.clock.advance(120);
        rig.execTimer.wake();
        QVERIFY(rig.runner.started.isEmpty());
        QVERIFY(rig.balloons.titles.isEmpty());
    }

    // However a task ends without running, its cleared state is saved at
    // once: a program killed afterwards (no final save) must not find a
    // task the user cancelled, or one already reported as expired, armed in
    // the settings file at the next start.
    void endedTaskIsSavedCleared_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("status picture clicked while armed") << QStringLiteral("picture");
        QTest::newRow("cancelled while waiting for idle") << QStringLiteral("cancel");
        QTest::newRow("expired") << QStringLiteral("expired");
    }
    void endedTaskIsSavedCleared() {
        QFETCH(QString, how);
        Rig rig;
        QStringList saves;
        rig.engine.setTaskSaver(
            [&] { saves << (rig.task.enabled ? QStringLiteral("armed") : QStringLiteral("cleared")); });
        if (how == u"picture") {
            rig.arm(60);
            rig.engine.timerStatusImageClicked();
        } else if (how == u"cancel") {
            rig.task.waitidle = true;
            rig.arm(1);
            rig.clock.advance(1);
            rig.execTimer.wake();
            QVERIFY(rig.engine.waitsForIdle());
            QVERIFY(saves.isEmpty());
            static_cast<IdleTaskOwner&>(rig.engine).disableTimer();
        } else {
            rig.arm(0);
            rig.clock.advance(6 * 60);
            rig.execTimer.wake();
            QCOMPARE(rig.balloons.titles, QStringList{QStringLiteral("ZOL Timer expired and won't run!")});
        }
        QCOMPARE(saves, QStringList{QStringLiteral("cleared")});
        QVERIFY(rig.runner.started.isEmpty());
        rig.checkInvariant();
    }

    void dueIdleTaskWaitsForIdle() {
        Rig rig;
        rig.task.waitidle = true;
        rig.arm(1);
        rig.clock.advance(1);
        rig.execTimer.wake();
        QCOMPARE(rig.idleWait.starts, 1);
        QVERIFY(rig.task.enabled);
        QVERIFY(!rig.execTimer.isActive());
        QVERIFY(rig.engine.waitsForIdle());
        QVERIFY(rig.runner.started.isEmpty());
        rig.checkInvariant();
        // The waiter releases it.
        rig.engine.processScheduledExecution();
        QCOMPARE(rig.idleWait.stops, 1);
        QCOMPARE(rig.runner.started.size(), 1);
        QVERIFY(!rig.engine.waitsForIdle());
    }

    // The views of the task (the open timer dialog) hear of its end and of
    // its wait for idle from the engine's signals, in the order things happen.
    void viewsFollowTheSignals_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("status picture clicked") << "picture" << QStringList{"cleared"};
        QTest::newRow("expired") << "expired" << QStringList{"cleared"};
        QTest::newRow("run") << "run" << QStringList{"cleared"};
        QTest::newRow("waits for idle, released") << "idle" << QStringList{"waiting", "cleared"};
        QTest::newRow("moment unread at start") << "unread" << QStringList{};
        QTest::newRow("armed at start") << "resume" << QStringList{};
    }
    void viewsFollowTheSignals() {
        QFETCH(QString, how);
        QFETCH(QStringList, heard);
        Rig rig;
        QStringList signalled;
        connect(&rig.engine, &Scheduler::taskCleared, [&] { signalled << QStringLiteral("cleared"); });
        connect(&rig.engine, &Scheduler::idleWaitStarted, [&] {
            QCOMPARE(rig.idleWait.starts, 1);
            signalled << QStringLiteral("waiting");
        });
        rig.task.waitidle = how == u"idle";
        if (how == u"unread" || how == u"resume") {
            rig.task.enabled = true;
            rig.engine.resume(how == u"unread" ? std::optional<QString>(QStringLiteral("10.6.26")) : std::nullopt);
        } else {
            rig.arm(how == u"picture" ? 60 : 0);
            rig.clock.advance(how == u"expired" ? 6 * 60 : 0);
            if (how == u"picture")
                rig.engine.timerStatusImageClicked();
            else
                rig.execTimer.wake();
            if (how == u"idle")
                rig.engine.processScheduledExecution();
        }
        QCOMPARE(signalled, heard);
    }

    void timerHint() {
        Rig rig;
        rig.engine.timerImageHovered();
        QCOMPARE(rig.images.hint, QStringLiteral("Timer"));
        rig.arm(26 * 3600 + 5 * 60 + 9);
        rig.engine.timerImageHovered();
        QCOMPARE(rig.images.hint, QStringLiteral("Timer scheduled to ") + dateTimeText(rig.task.datetime) +
                                      QStringLiteral(" (1 days, 02:05:09 left)"));
        rig.task.waitidle = true;
        rig.clock.advance(26 * 3600 + 5 * 60 + 9);
        rig.execTimer.wake();
        rig.engine.timerImageHovered();
        QCOMPARE(rig.images.hint, QStringLiteral("Timer"));
    }

    // A command line that cannot start is still reported, and nothing else
    // happens.
    void commandThatCannotStart() {
        Rig rig;
        LauncherRunner launcher;
        FakeWakeUpTimer execTimer;
        Scheduler engine(rig.task, rig.clock, execTimer, rig.balloons, launcher, rig.confirmation, rig.images);
        rig.task.command = QStringLiteral("/nonexistent/quellwatt-no-such-program --flag");
        rig.task.datetime = rig.clock.moment;
        rig.task.enabled = true;
        engine.armTimer();
        execTimer.wake();
        QCOMPARE(rig.balloons.titles, QStringList{QStringLiteral("ZOL Timer execution.")});
        QVERIFY(!rig.task.enabled);
        QVERIFY(!execTimer.isActive());
    }
};

static RegisterTest<TestSchedulerEngine> registered;
#include "tst_engine.moc"

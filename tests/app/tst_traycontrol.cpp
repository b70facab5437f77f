// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/traycontrol.h"
#include "core/daycount.h"
#include "power/batterymonitor.h"
#include "power/powerplans.h"
#include "scheduler/scheduler.h"
#include "tests/fakes/fakeplatform.h"
#include "tests/fakes/fakepowerdisplay.h"
#include "tests/scheduler/enginerig.h"
#include "tests/support/testrunner.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The tray program's control on the engine rig, a battery and plans, each
// part a recording fake.
struct ControlRig : EngineRig {
    FakePlatform platform;
    std::unique_ptr<PowerActions> actions = platform.actions();
    FakeBattery batterySource;
    FakeBatteryTray tray;
    BatteryMonitor battery{batterySource, tray};
    Settings params = defaultPlanParams();
    FakePowerProfiles profiles;
    FakePlanControls planControls;
    PowerPlans plans{params, profiles};
    int saves = 0;
    std::unique_ptr<TrayControl> control;

    ControlRig() {
        engine.setTaskSaver([this] { ++saves; });
        plans.setControls(&planControls);
        plans.checkActivePowerPlan();
        control = std::make_unique<TrayControl>(
            TrayControl::Parts{engine, clock, *actions, battery, plans, params, [this] { ++saves; }, {}});
    }
    qint64 secondsAhead(int seconds) const { return dayCountEpochSecs(clock.moment) + seconds; }
    ScheduleRequest request(const QString& command, int secondsAhead) const {
        ScheduleRequest r;
        r.command = command;
        r.moment = this->secondsAhead(secondsAhead);
        return r;
    }
};

} // namespace

class TestTrayControl : public QObject {
    Q_OBJECT
private slots:
    void scheduleArmsAndSavesAsTheTimerDialog() {
        ControlRig rig;
        QSignalSpy changed(rig.control.get(), &ProgramControl::taskChanged);
        ScheduleRequest request = rig.request(QStringLiteral("zol lockworkstation"), 90);
        request.options.warning = 15;
        request.options.wait = QStringLiteral("cpuidle");
        QVERIFY(rig.control->schedule(request).ok());
        QVERIFY(rig.task.enabled);
        QCOMPARE(rig.task.command, QStringLiteral("zol lockworkstation"));
        QCOMPARE(rig.task.warningtime, 15);
        QVERIFY(rig.task.waitidle);
        QVERIFY(!rig.task.disablewarning);
        QCOMPARE(rig.task.maxawaytime, 5);
        QVERIFY(rig.execTimer.isActive());
        QVERIFY(rig.images.statusVisible);
        QCOMPARE(rig.saves, 1);
        QCOMPARE(changed.count(), 1);
        const TaskSnapshot snapshot = rig.control->task();
        QCOMPARE(snapshot.state, TaskState::Armed);
        QCOMPARE(snapshot.moment, rig.secondsAhead(90));
        QCOMPARE(snapshot.command, QStringLiteral("zol lockworkstation"));
    }

    void badRequestsChangeNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("secondsAhead");
        QTest::addColumn<ScheduleError>("error");
        QTest::newRow("past") << "zol shutdown" << -1 << ScheduleError::PastMoment;
        QTest::newRow("long past") << "zol shutdown" << -86400 * 400 << ScheduleError::PastMoment;
        QTest::newRow("empty") << "" << 60 << ScheduleError::EmptyCommand;
        QTest::newRow("blank") << "   " << 60 << ScheduleError::EmptyCommand;
    }
    void badRequestsChangeNothing() {
        QFETCH(QString, command);
        QFETCH(int, secondsAhead);
        ControlRig rig;
        QVERIFY(rig.control->schedule(rig.request(QStringLiteral("zol sleep"), 600)).ok());
        const ScheduledTask before = rig.task;
        QSignalSpy changed(rig.control.get(), &ProgramControl::taskChanged);
        QTEST(rig.control->schedule(rig.request(command, secondsAhead)).error, "error");
        QCOMPARE(rig.task, before);
        QCOMPARE(rig.saves, 1);
        QCOMPARE(changed.count(), 0);
    }

    // A task waiting for idle is replaced: its wait ends first.
    void scheduleReplacesAWaitingTask() {
        ControlRig rig;
        ScheduleRequest first = rig.request(QStringLiteral("zol sleep"), 10);
        first.options.wait = QStringLiteral("cpuidle");
        QVERIFY(rig.control->schedule(first).ok());
        rig.clock.advance(11);
        rig.execTimer.wake();
        QCOMPARE(rig.control->task().state, TaskState::Waiting);
        QCOMPARE(rig.idleWait.starts, 1);
        QVERIFY(rig.control->schedule(rig.request(QStringLiteral("zol shutdown"), 60)).ok());
        QCOMPARE(rig.idleWait.stops, 1);
        QCOMPARE(rig.control->task().state, TaskState::Armed);
        QCOMPARE(rig.control->task().command, QStringLiteral("zol shutdown"));
    }

    // An armed task replaced is told once, as the new one: no "none" in
    // between for a listener to take as the task's end.
    void replacingIsOneChange() {
        ControlRig rig;
        QVERIFY(rig.control->schedule(rig.request(QStringLiteral("zol sleep"), 600)).ok());
        QList<TaskSnapshot> seen;
        connect(rig.control.get(), &ProgramControl::taskChanged, this, [&] { seen.append(rig.control->task()); });
        QVERIFY(rig.control->schedule(rig.request(QStringLiteral("zol shutdown"), 60)).ok());
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.front().state, TaskState::Armed);
        QCOMPARE(seen.front().command, QStringLiteral("zol shutdown"));
        QCOMPARE(seen.front().moment, rig.secondsAhead(60));
    }

    void statesAsTheTaskRuns() {
        ControlRig rig;
        QList<TaskState> seen;
        connect(rig.control.get(), &ProgramControl::taskChanged, this, [&] { seen.append(rig.control->task().state); });
        rig.confirmation.during = [&] { QCOMPARE(rig.control->task().state, TaskState::Confirming); };
        ScheduleRequest request = rig.request(QStringLiteral("zol shutdown"), 5);
        request.options.warning = 10;
        QVERIFY(rig.control->schedule(request).ok());
        rig.clock.advance(6);
        rig.execTimer.wake();
        QCOMPARE(rig.confirmation.asked, QStringList{QStringLiteral("zol shutdown")});
        QCOMPARE(rig.runner.started, QStringList{QStringLiteral("zol shutdown")});
        QCOMPARE(seen, (QList<TaskState>{TaskState::Armed, TaskState::None, TaskState::Confirming, TaskState::None}));
        QCOMPARE(rig.control->task(), TaskSnapshot{});
    }

    void cancelAsStopTimer() {
        ControlRig rig;
        QVERIFY(!rig.control->cancel());
        QCOMPARE(rig.saves, 0);
        QVERIFY(rig.control->schedule(rig.request(QStringLiteral("zol shutdown"), 60)).ok());
        QSignalSpy changed(rig.control.get(), &ProgramControl::taskChanged);
        QVERIFY(rig.control->cancel());
        QVERIFY(!rig.task.enabled);
        QVERIFY(!rig.execTimer.isActive());
        QVERIFY(!rig.images.statusVisible);
        QCOMPARE(rig.saves, 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rig.control->task().state, TaskState::None);
    }

    void runsTheCommandTableNotInteractively() {
        ControlRig rig;
        QVERIFY(rig.control->run(QStringLiteral("lockworkstation")));
        QVERIFY(rig.control->run(QStringLiteral("forcerestart")));
        QVERIFY(!rig.control->run(QStringLiteral("Shutdown")));
        QVERIFY(!rig.control->run(QStringLiteral("showmessage")));
        QVERIFY(!rig.control->run(QStringLiteral("exit")));
        QCOMPARE(rig.platform.requests, (std::vector<std::string>{"lock", "reboot force"}));
    }

    // The battery signals once per change, not at every 10-second read.
    void batteryChangesOnly() {
        ControlRig rig;
        QSignalSpy changed(rig.control.get(), &ProgramControl::batteryChanged);
        rig.batterySource.status = {platform::PowerStatus::kOnBattery, 1, 80, 3600};
        rig.battery.updateBatteryStatus();
        rig.battery.updateBatteryStatus();
        QCOMPARE(changed.count(), 1);
        QVERIFY(rig.control->battery().present);
        QCOMPARE(rig.control->battery().percentage, 80);
        rig.batterySource.status.batteryLifePercent = 79;
        rig.battery.updateBatteryStatus();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(rig.control->battery().percentage, 79);
    }

    void plansAndTheActiveOne() {
        ControlRig rig;
        QCOMPARE(rig.control->plans(), (QStringList{QStringLiteral("Power Saver"), QStringLiteral("Balanced"),
                                                    QStringLiteral("High Performance")}));
        QCOMPARE(rig.control->activePlan(), QStringLiteral("Balanced"));
        QSignalSpy active(rig.control.get(), &ProgramControl::activePlanChanged);
        rig.control->switchPlan(2);
        QCOMPARE(rig.profiles.requests, std::vector<std::string>{"performance"});
        QCOMPARE(rig.control->activePlan(), QStringLiteral("High Performance"));
        QCOMPARE(active.count(), 1);
        // A profile chosen elsewhere that no favourite names.
        rig.profiles.active = "custom";
        rig.profiles.changed();
        QTRY_COMPARE(active.count(), 2);
        QCOMPARE(rig.control->activePlan(), QString());
        QSignalSpy plans(rig.control.get(), &ProgramControl::plansChanged);
        rig.params.pp_2 = QStringLiteral("Quiet");
        rig.control->refreshPlans();
        rig.control->refreshPlans();
        QCOMPARE(plans.count(), 1);
        QCOMPARE(rig.control->plans().at(1), QStringLiteral("Quiet"));
    }

    void cpuLoadWhileSampled() {
        ControlRig rig;
        QSignalSpy changed(rig.control.get(), &ProgramControl::cpuLoadChanged);
        QCOMPARE(rig.control->cpuLoad(), std::nullopt);
        rig.control->setCpuLoad(12);
        rig.control->setCpuLoad(12);
        rig.control->setCpuLoad(40);
        rig.control->setCpuLoad(std::nullopt);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(rig.control->cpuLoad(), std::nullopt);
    }
};

Q_DECLARE_METATYPE(ScheduleError)
static RegisterTest<TestTrayControl> registered;
#include "tst_traycontrol.moc"

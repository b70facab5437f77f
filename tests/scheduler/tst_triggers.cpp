// SPDX-License-Identifier: GPL-3.0-or-later

#include "enginerig.h"
#include "platform/battery.h"
#include "platform/networkcounters.h"
#include "platform/processwatch.h"
#include "platform/useridle.h"
#include "scheduler/tasktrigger.h"
#include "scheduler/timerdialog.h"
#include "scheduler/triggerwaiter.h"
#include "tests/cpumon/meterfixture.h"
#include "tests/fakes/faketimers.h"
#include "tests/support/testrunner.h"
#include "tests/support/translationscope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>

namespace {

// A battery whose status the test sets; a change is told as UPower's signal is.
class SettableBattery : public platform::Battery {
public:
    explicit SettableBattery(platform::PowerStatus* status, std::function<void()>* changed)
        : m_status(status), m_changed(changed) {}
    void read(platform::PowerStatus& status) override { status = *m_status; }
    void setChangedHandler(std::function<void()> changed) override { *m_changed = std::move(changed); }

private:
    platform::PowerStatus* m_status;
    std::function<void()>* m_changed;
};

// An idle watch that reaches its time when the test says so.
class SteeredIdleWatch : public platform::UserIdleWatch {
public:
    explicit SteeredIdleWatch(std::function<void()>* reached, std::int64_t* idleMs)
        : m_reached(reached), m_idleMs(idleMs) {}
    bool start(std::int64_t idleMs, std::function<void()> reached) override {
        *m_idleMs = idleMs;
        *m_reached = std::move(reached);
        return true;
    }
    void stop() override { *m_reached = nullptr; }
    int pollDescriptor() const override { return -1; }
    void processPending() override {}
    std::string source() const override { return "test"; }

private:
    std::function<void()>* m_reached;
    std::int64_t* m_idleMs;
};

// The engine with the real event waiter, its services the test's.
struct TriggerRig : EngineRig {
    platform::PowerStatus battery = platform::PowerStatus::unknown();
    std::function<void()> batteryChanged;
    std::function<void()> idleReached;
    std::int64_t idleMs = 0;
    QTemporaryDir dir;
    QString counters = dir.filePath(QStringLiteral("dev"));
    std::unique_ptr<TriggerWaiter> waiter;
    FakeIntervalTimer updateTimer;

    explicit TriggerRig(int networkSampleMs = 20) {
        task.warningtime = 0;
        TriggerWaiter::Services services;
        services.battery = [this] { return std::make_unique<SettableBattery>(&battery, &batteryChanged); };
        services.idleWatch = [this] { return std::make_unique<SteeredIdleWatch>(&idleReached, &idleMs); };
        services.networkFile = counters;
        services.networkSampleMs = networkSampleMs;
        waiter = std::make_unique<TriggerWaiter>(engine, balloons, clock, services);
        engine.setTriggerWait(waiter.get());
    }
    ~TriggerRig() { engine.setTriggerWait(nullptr); }
    // The task armed for now with `trigger`, and its moment come.
    void due(TaskTrigger trigger) {
        task.command = QStringLiteral("zol hibernate");
        setTaskTrigger(task, trigger);
        arm(clock.moment);
        execTimer.wake();
    }
    bool ran() const { return runner.started == QStringList{QStringLiteral("zol hibernate")}; }
    void writeCounters(quint64 received, quint64 sent) const {
        QFile file(counters);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write("Inter-|   Receive                            |  Transmit\n"
                   " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets\n");
        file.write(QStringLiteral("    lo: 999999999 1 0 0 0 0 0 0 999999999 1 0 0 0 0 0 0\n").toLatin1());
        file.write(QStringLiteral("  eth0: %1 1 0 0 0 0 0 0 %2 1 0 0 0 0 0 0\n").arg(received).arg(sent).toLatin1());
    }
};

// Runs `body` on a thread of its own on which pidfd_open(2) fails with
// ENOSYS, as on a kernel before 5.3 or in a sandbox that forbids it (a
// seccomp filter holds for the thread that sets it alone).
bool withoutPidfd(const std::function<void()>& body) {
    bool installed = false;
    std::thread thread([&] {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        installed =
            prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
        if (installed)
            body();
    });
    thread.join();
    return installed;
}

// A copy of sleep(1) under a name no other process has.
QString uniqueSleep(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("qwsleep%1").arg(QCoreApplication::applicationPid()));
    QFile::copy(QStringLiteral("/bin/sleep"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// What a due task waits for besides its moment, and the waits for the
// system's events: each releases the task when its event comes, says what
// it waits for, and refuses bad values before anything is armed.
class TestTaskTriggers : public QObject {
    Q_OBJECT
private slots:
    // A task armed as before (only timer_waitidle) waits as it did.
    void triggerFromTheStoredValues_data() {
        QTest::addColumn<QString>("waitfor");
        QTest::addColumn<bool>("waitidle");
        QTest::addColumn<int>("trigger");
        QTest::newRow("as before, no wait") << "" << false << int(TaskTrigger::Nothing);
        QTest::newRow("as before, CPU idle") << "" << true << int(TaskTrigger::CpuIdle);
        QTest::newRow("a process") << "process" << false << int(TaskTrigger::ProcessEnd);
        QTest::newRow("nothing beats the old box") << "none" << true << int(TaskTrigger::Nothing);
        QTest::newRow("an unknown word: the old box") << "later" << true << int(TaskTrigger::CpuIdle);
    }
    void triggerFromTheStoredValues() {
        QFETCH(QString, waitfor);
        QFETCH(bool, waitidle);
        QFETCH(int, trigger);
        ScheduledTask task;
        task.waitfor = waitfor;
        task.waitidle = waitidle;
        QCOMPARE(int(taskTrigger(task)), trigger);
        setTaskTrigger(task, TaskTrigger::BatteryLow);
        QVERIFY(!task.waitidle);
        setTaskTrigger(task, TaskTrigger::CpuIdle);
        QVERIFY(task.waitidle);
    }

    void awaitedTexts_data() {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("text");
        QTest::newRow("away") << int(TaskTrigger::UserAway) << "the user to be away 30 min";
        QTest::newRow("process") << int(TaskTrigger::ProcessEnd) << "'rsync' (pid 4242) to end";
        QTest::newRow("battery") << int(TaskTrigger::BatteryLow) << "the battery to fall to 10 %";
        QTest::newRow("network") << int(TaskTrigger::NetworkQuiet)
                                 << "the network to be quiet (below 10 KiB/s for 1 h 30 min)";
    }
    void awaitedTexts() {
        QFETCH(int, trigger);
        QFETCH(QString, text);
        ScheduledTask task;
        setTaskTrigger(task, TaskTrigger(trigger));
        task.waitaway = 1800;
        task.waitprocess = QStringLiteral("rsync");
        task.waitpid = 4242;
        task.waitbattery = 10;
        task.waitkibps = 10;
        task.waitquiet = 5400;
        QCOMPARE(awaitedText(task), text);
        QCOMPARE(durationText(45), QStringLiteral("45 s"));
        QCOMPARE(durationText(3605), QStringLiteral("1 h 5 s"));
    }

    // Bad values: a clear message, and the dialog arms nothing.
    void badInput_data() {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("process"); // %1: a name no process has, %2: one two processes have
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("message");
        const int away = int(TaskTrigger::UserAway), process = int(TaskTrigger::ProcessEnd),
                  battery = int(TaskTrigger::BatteryLow), network = int(TaskTrigger::NetworkQuiet);
        QTest::newRow("no process of that name") << process << "%1" << 10 << 5 << "No process of yours is called '%1'.";
        QTest::newRow("several of that name")
            << process << "%2" << 10 << 5 << "Several processes of yours are called '%2' (pid ";
        QTest::newRow("no such pid") << process << "999999999" << 10 << 5 << "There is no process 999999999.";
        QTest::newRow("no process given") << process << "  " << 10 << 5 << "Please specify the process to wait for!";
        QTest::newRow("percent 0") << battery << "" << 0 << 5 << "Please specify a battery level from 1 to 99 %!";
        QTest::newRow("percent 100") << battery << "" << 100 << 5 << "Please specify a battery level from 1 to 99 %!";
        QTest::newRow("away 0 min") << away << "" << 10 << 0 << "Please specify a time away of more than zero!";
        QTest::newRow("away -5 min") << away << "" << 10 << -5 << "Please specify a time away of more than zero!";
        QTest::newRow("quiet 0 min") << network << "" << 10 << 0 << "Please specify a quiet time of more than zero!";
    }
    void badInput() {
        QFETCH(int, trigger);
        QFETCH(QString, process);
        QFETCH(int, percent);
        QFETCH(int, minutes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString sleep = uniqueSleep(dir);
        const QString name = QFileInfo(sleep).fileName();
        QProcess first, second;
        for (QProcess* p : {&first, &second}) {
            p->start(sleep, {QStringLiteral("30")});
            QVERIFY(p->waitForStarted());
        }
        const QString none = QStringLiteral("quellwatt-no-such-process");
        process.replace(QStringLiteral("%1"), none).replace(QStringLiteral("%2"), name);
        message.replace(QStringLiteral("%1"), none).replace(QStringLiteral("%2"), name);

        ScheduledTask task;
        setTaskTrigger(task, TaskTrigger(trigger));
        task.waitbattery = percent;
        task.waitaway = minutes * 60;
        task.waitkibps = 10;
        task.waitquiet = minutes * 60;
        QString problem;
        if (TaskTrigger(trigger) == TaskTrigger::ProcessEnd) {
            const ProcessPick pick = pickProcess(process);
            problem = pick.problem;
            QCOMPARE(pick.pid, 0);
        } else {
            problem = triggerProblem(task);
        }
        QVERIFY2(problem.startsWith(message), qPrintable(problem));
        for (QProcess* p : {&first, &second}) {
            p->kill();
            p->waitForFinished();
        }
    }

    // In the dialog a name no process has is told and arms nothing.
    void dialogRefusesAnUnknownProcess() {
        TriggerRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, rig.updateTimer, {});
        form.commandBox->setEditText(QStringLiteral("zol hibernate"));
        form.hoursBox->setValue(1);
        form.waitForBox->setCurrentIndex(form.waitForBox->findData(int(TaskTrigger::ProcessEnd)));
        emit form.waitForBox->activated(form.waitForBox->currentIndex());
        QVERIFY(!form.waitIdleBox->isChecked());
        form.processBox->setEditText(QStringLiteral("quellwatt-no-such-process"));
        form.startButton->click();
        QCOMPARE(rig.prompts.messages, QStringList{"No process of yours is called 'quellwatt-no-such-process'."});
        QVERIFY(!rig.task.enabled);
        QVERIFY(form.startButton->isEnabled());
        // The idle box and the choice are one: checking it chooses the CPU.
        form.waitIdleBox->click();
        QCOMPARE(TaskTrigger(form.waitForBox->currentData().toInt()), TaskTrigger::CpuIdle);
        form.waitIdleBox->click();
        QCOMPARE(TaskTrigger(form.waitForBox->currentData().toInt()), TaskTrigger::Nothing);
    }

    // The dialog's status line says why a battery wait goes on in full: the
    // line is as wide as the dialog and draws no more.
    void statusLineHoldsTheBatteryWait_data() {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<int>("percent");
        for (const char* lang : {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
            QTest::addRow("%s no battery", lang) << QByteArray(lang) << -1;
            QTest::addRow("%s charging", lang) << QByteArray(lang) << 15;
        }
    }
    void statusLineHoldsTheBatteryWait() {
        QFETCH(QByteArray, lang);
        QFETCH(int, percent);
        TranslationScope language({{"LANG", lang}});
        TriggerRig rig;
        using platform::PowerStatus;
        rig.battery = percent < 0
                          ? PowerStatus{PowerStatus::kOnMains, PowerStatus::kFlagNoBattery, PowerStatus::kUnknown, -1}
                          : PowerStatus{PowerStatus::kOnMains, PowerStatus::kFlagCharging, std::uint8_t(percent), -1};
        rig.task.waitbattery = 10;
        rig.due(TaskTrigger::BatteryLow);
        QTRY_VERIFY(rig.engine.waitingText().endsWith(u')'));
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, rig.updateTimer, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString shown = form.timerStatusBar->currentMessage();
        QVERIFY2(shown.endsWith(rig.engine.waitingText()), qPrintable(shown));
        const int needed = form.timerStatusBar->fontMetrics().horizontalAdvance(shown);
        const int room = form.timerStatusBar->contentsRect().width() - 8;
        QVERIFY2(needed <= room, qPrintable(shown + QStringLiteral(": %1 > %2").arg(needed).arg(room)));
    }

    // Start with a choice stores it and its parameter; the dialog opened
    // again shows them.
    void dialogArmsTheChoice() {
        TriggerRig rig;
        {
            TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, rig.updateTimer, {});
            form.commandBox->setEditText(QStringLiteral("zol hibernate"));
            form.hoursBox->setValue(1);
            form.waitForBox->setCurrentIndex(form.waitForBox->findData(int(TaskTrigger::BatteryLow)));
            emit form.waitForBox->activated(form.waitForBox->currentIndex());
            form.batteryBox->setValue(12);
            form.startButton->click();
            QVERIFY(rig.prompts.messages.isEmpty());
        }
        QVERIFY(rig.task.enabled);
        QCOMPARE(rig.task.waitfor, QStringLiteral("battery"));
        QCOMPARE(rig.task.waitbattery, 12);
        QVERIFY(!rig.task.waitidle);
        TimerDialog again(rig.engine, rig.clock, rig.runner, rig.prompts, rig.updateTimer, {});
        QCOMPARE(TaskTrigger(again.waitForBox->currentData().toInt()), TaskTrigger::BatteryLow);
        QCOMPARE(again.batteryBox->value(), 12);
        QVERIFY(again.batteryBox->isVisibleTo(&again));
        QVERIFY(!again.awayMinutesBox->isVisibleTo(&again));
    }

    // A name one process has, or a pick from the list, is that process.
    void processPicked() {
        QTemporaryDir dir;
        const QString sleep = uniqueSleep(dir);
        QProcess child;
        child.start(sleep, {QStringLiteral("30")});
        QVERIFY(child.waitForStarted());
        const int pid = int(child.processId());
        const QString name = QFileInfo(sleep).fileName();
        for (const QString& given : {name, QString::number(pid), QStringLiteral("%1 (%2)").arg(name).arg(pid)}) {
            const ProcessPick pick = pickProcess(given);
            QVERIFY2(pick.problem.isEmpty(), qPrintable(pick.problem));
            QCOMPARE(pick.pid, pid);
            QCOMPARE(pick.name, name);
            QCOMPARE(pick.start, QString::fromStdString(platform::processStart(pid)));
        }
        child.kill();
        child.waitForFinished();
    }

    // The child the test ends releases the task at once; one gone before
    // the moment came, or whose number now names a process of another start,
    // has ended.
    void processEnds_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("ends while waited for") << "ends";
        QTest::newRow("gone before the moment") << "gone";
        QTest::newRow("its number taken by another") << "other";
    }
    void processEnds() {
        QFETCH(QString, how);
        TriggerRig rig;
        QProcess child;
        child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(child.waitForStarted());
        rig.task.waitpid = int(child.processId());
        rig.task.waitprocess = QStringLiteral("sleep");
        rig.task.waitstart = how == u"other" ? QStringLiteral("another boot:1")
                                             : QString::fromStdString(platform::processStart(rig.task.waitpid));
        if (how == u"gone") {
            child.kill();
            child.waitForFinished();
        }
        rig.due(TaskTrigger::ProcessEnd);
        QVERIFY(rig.engine.waitsForTrigger() || how != u"ends");
        QCOMPARE(rig.engine.waitingText(),
                 how == u"ends" ? QStringLiteral("waiting for 'sleep' (pid %1) to end").arg(rig.task.waitpid)
                                : rig.engine.waitingText());
        if (how == u"ends") {
            QTest::qWait(50);
            QVERIFY(!rig.ran());
            child.kill();
        }
        QTRY_VERIFY_WITH_TIMEOUT(rig.ran(), 2000);
        QCOMPARE(rig.balloons.titles.constFirst(),
                 QStringLiteral("ZOL Timer execution ('sleep' (pid %1) ended).").arg(rig.task.waitpid));
        QVERIFY(!rig.task.enabled && !rig.task.waiting);
        child.kill();
        child.waitForFinished();
    }

    // Without a pidfd a living process has not ended (once it counted as
    // ended at once, and the task ran), and one that ends has.
    void processWithoutPidfd() {
        QProcess child;
        child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(child.waitForStarted());
        const int pid = int(child.processId());
        const std::string start = platform::processStart(pid);
        int descriptor = 0;
        bool endedBefore = true, endedAfter = false;
        QVERIFY(withoutPidfd([&] {
            const auto watch = platform::watchProcessEnd(pid, start);
            descriptor = watch->pollDescriptor();
            endedBefore = watch->ended();
            ::kill(pid, SIGKILL);
            for (int i = 0; i < 100 && !endedAfter; ++i) {
                endedAfter = watch->ended();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }));
        child.waitForFinished();
        QCOMPARE(descriptor, -1);
        QVERIFY(!endedBefore);
        QVERIFY(endedAfter);
    }

    // At or below the level on battery power: runs. On mains, or without a
    // battery, it waits and says why.
    void battery() {
        TriggerRig rig;
        using platform::PowerStatus;
        rig.task.waitbattery = 20;
        rig.due(TaskTrigger::BatteryLow);
        // What an absent UPower gives.
        QTRY_VERIFY(rig.engine.waitingText().endsWith(u"(there is no power service)"));
        rig.battery = {PowerStatus::kOnMains, PowerStatus::kFlagNoBattery, PowerStatus::kUnknown, -1};
        rig.batteryChanged();
        QTRY_COMPARE(rig.engine.waitingText(),
                     QStringLiteral("waiting for the battery to fall to 20 % (no battery, on mains power)"));
        rig.battery = {PowerStatus::kOnMains, PowerStatus::kFlagCharging, 15, -1};
        rig.batteryChanged();
        QTRY_VERIFY(rig.engine.waitingText().endsWith(u"(on mains power, the battery at 15 %)"));
        rig.battery = {PowerStatus::kOnBattery, PowerStatus::kFlagHigh, 50, 3600};
        rig.batteryChanged();
        QTRY_VERIFY(rig.engine.waitingText().endsWith(u"(the battery at 50 %)"));
        QVERIFY(!rig.ran());
        rig.battery.batteryLifePercent = 20;
        rig.batteryChanged();
        QTRY_VERIFY(rig.ran());
        QCOMPARE(rig.balloons.titles.constFirst(), QStringLiteral("ZOL Timer execution (battery at 20 %)."));
    }

    // The user away: the watch is asked for the time in milliseconds and
    // the task runs when it says so, not before.
    void userAway() {
        TriggerRig rig;
        rig.task.waitaway = 90;
        rig.due(TaskTrigger::UserAway);
        QCOMPARE(rig.idleMs, 90000);
        QVERIFY(rig.idleReached);
        QCOMPARE(rig.engine.waitingText(), QStringLiteral("waiting for the user to be away 1 min 30 s"));
        QTest::qWait(20);
        QVERIFY(!rig.ran());
        rig.idleReached();
        QTRY_VERIFY(rig.ran());
        // The watch is let go with the wait.
        QVERIFY(!rig.idleReached);
    }

    // Below the rate for the whole quiet time runs; a burst starts the time
    // anew; counters that can't be read keep it waiting.
    void networkQuiet() {
        TriggerRig rig;
        rig.task.waitkibps = 10;
        rig.task.waitquiet = 1;
        rig.writeCounters(1000000, 1000000);
        rig.due(TaskTrigger::NetworkQuiet);
        // 1 MiB every 20 ms sample: far above 10 KiB/s.
        quint64 bytes = 1000000;
        for (int i = 0; i < 60; ++i) {
            bytes += 1 << 20;
            rig.writeCounters(bytes, 1000000);
            QTest::qWait(20);
        }
        QVERIFY(!rig.ran());
        QTRY_VERIFY_WITH_TIMEOUT(rig.ran(), 5000);
        QCOMPARE(rig.balloons.titles.constFirst(), QStringLiteral("ZOL Timer execution (the network is quiet)."));
    }
    void networkCountersUnreadable() {
        TriggerRig rig;
        rig.task.waitkibps = 10;
        rig.task.waitquiet = 1;
        rig.due(TaskTrigger::NetworkQuiet);
        QTRY_VERIFY(rig.engine.waitingText().endsWith(u"(the network counters cannot be read)"));
        QTest::qWait(1200);
        QVERIFY(!rig.ran());
    }
    // The loopback does not count; received and sent bytes do.
    void networkCountersParsed() {
        const std::string text = "Inter-|   Receive |  Transmit\n face |bytes packets|bytes\n"
                                 "    lo: 500 1 0 0 0 0 0 0 500 1 0 0 0 0 0 0\n"
                                 "  eth0: 100 1 0 0 0 0 0 0 20 1 0 0 0 0 0 0\n"
                                 "wlan0:3 1 0 0 0 0 0 0 4 1 0 0 0 0 0 0\n";
        QCOMPARE(platform::parseNetworkBytes(text).value_or(0), 127u);
        QVERIFY(!platform::parseNetworkBytes("  eth0: 1 2\n"));
    }

    // Waiting is stored: the program started again goes on waiting (no
    // grace check, the moment has come), and a cancel stops the wait.
    void waitingSurvivesARestart() {
        TriggerRig rig;
        rig.task.command = QStringLiteral("zol hibernate");
        setTaskTrigger(rig.task, TaskTrigger::UserAway);
        rig.task.waitaway = 60;
        rig.task.enabled = true;
        rig.task.waiting = true;
        rig.task.datetime = rig.clock.moment - 1; // a day late
        int saves = 0;
        rig.engine.setTaskSaver([&saves] { ++saves; });
        rig.engine.resume();
        QVERIFY(rig.engine.waitsForTrigger());
        QVERIFY(rig.idleReached);
        QVERIFY(rig.balloons.titles.isEmpty());
        QVERIFY(rig.images.statusVisible);
        rig.engine.timerImageHovered();
        QCOMPARE(rig.images.hint, QStringLiteral("Timer: waiting for the user to be away 1 min"));
        rig.engine.timerStatusImageClicked();
        QVERIFY(!rig.idleReached);
        QVERIFY(!rig.task.enabled && !rig.task.waiting);
        QVERIFY(saves >= 2);
    }

    // Under German and French what is awaited reads as one sentence.
    void awaitedInAnotherLanguage_data() {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("de") << QByteArray("de_DE.UTF-8")
                            << "warte, bis der Akku auf 10 % gefallen ist (kein Akku, Netzbetrieb)";
        QTest::newRow("fr") << QByteArray("fr_FR.UTF-8")
                            << "en attente que la batterie descende à 10 % (pas de batterie, sur secteur)";
    }
    void awaitedInAnotherLanguage() {
        QFETCH(QByteArray, lang);
        QFETCH(QString, text);
        TranslationScope language({{"LANG", lang}});
        TriggerRig rig;
        using platform::PowerStatus;
        rig.battery = {PowerStatus::kOnMains, PowerStatus::kFlagNoBattery, PowerStatus::kUnknown, -1};
        rig.task.waitbattery = 10;
        rig.due(TaskTrigger::BatteryLow);
        QTRY_COMPARE(rig.engine.waitingText(), text);
    }

    // The CPU meter shows a task that waits for an event with its run-now
    // and cancel buttons and what it waits for as its hint, and samples
    // nothing for it; each button ends the wait as it ends the idle wait.
    void meterShowsAnEventWait_data() {
        QTest::addColumn<bool>("runNow");
        QTest::newRow("run now") << true;
        QTest::newRow("cancel") << false;
    }
    void meterShowsAnEventWait() {
        QFETCH(bool, runNow);
        TriggerRig rig;
        Settings params = meterParams();
        cpumon::CpuSampler sampler{std::make_unique<FakeCpuCounters>()};
        FakeErrorReport errors;
        FakeIntervalTimer small, large;
        FakeMeterView view;
        CpuMeter meter({params, rig.engine, sampler, rig.balloons, rig.clock, errors}, small, large, view);
        rig.engine.setIdleWait(&meter);
        rig.task.waitaway = 1800;
        rig.due(TaskTrigger::UserAway);
        QVERIFY(view.visible && view.buttonsVisible);
        QCOMPARE(view.waitHint, QStringLiteral("waiting for the user to be away 30 min"));
        QCOMPARE(view.runHint, QStringLiteral("Run now zol hibernate"));
        QVERIFY(!small.isActive() && !large.isActive());
        if (runNow)
            meter.runNowClicked();
        else
            meter.cancelClicked();
        QCOMPARE(rig.ran(), runNow);
        QVERIFY(!rig.task.enabled);
        QVERIFY(!rig.idleReached); // the event's wait ended too
        QVERIFY(!view.visible && !view.buttonsVisible);
        QCOMPARE(view.waitHint, QString());
    }

    // Only a CPU-idle task is the meter's: one waiting for an event is not
    // released by an idle CPU.
    void meterLeavesAnEventWaitAlone() {
        TriggerRig rig;
        rig.task.waitaway = 60;
        rig.due(TaskTrigger::UserAway);
        QVERIFY(!rig.engine.waitsForIdle());
        QVERIFY(rig.engine.waitsForTrigger());
        QCOMPARE(rig.idleWait.starts, 0);
    }
};

static RegisterTest<TestTaskTriggers> registered;
#include "tst_triggers.moc"

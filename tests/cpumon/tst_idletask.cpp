// SPDX-License-Identifier: GPL-3.0-or-later
// A scheduled task that waits for an idle CPU, from the engine's due check
// through the meter window and real timers to the launch, with the load read
// from a fake /proc/stat that the test keeps writing.

#include "cpumon/cpumeterwindow.h"
#include "platform/linux/posix/procstatcounters.h"
#include "scheduler/scheduler.h"
#include "tests/cpumon/meterfixture.h"
#include "tests/fakes/fakecpumeter.h"
#include "tests/fakes/fakescheduler.h"
#include "tests/support/testrunner.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The aggregate line of /proc/stat, advanced like the kernel's 100 Hz ticks
// at whatever load the test sets.
class FakeProcStat {
public:
    explicit FakeProcStat(const QString& path) : m_path(path) {
        write();
        QObject::connect(&m_clock, &QTimer::timeout, [this] {
            m_total += 10;
            m_idle += 10 * (100 - load) / 100;
            write();
        });
        m_clock.start(100);
    }
    int load = 0;

private:
    // In place, as the sampler keeps the file open.
    void write() {
        QFile f(m_path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        long long busy = m_total - m_idle;
        f.write(QStringLiteral("cpu  %1 0 0 %2 0 0 0 0 0 0\ncpu0 %1 0 0 %2 0 0 0 0 0 0\n")
                    .arg(busy)
                    .arg(m_idle)
                    .toLatin1());
    }
    QString m_path;
    QTimer m_clock;
    long long m_total = 100000, m_idle = 90000;
};

// Periods short enough for a test that waits on real timers.
Settings shortPeriods() {
    Settings p = meterParams();
    p.idle_testperiod = 2;
    return p;
}

struct Program {
    QTemporaryDir dir;
    FakeProcStat stat{dir.filePath("stat")};
    Settings params = shortPeriods();
    ScheduledTask timerInfo;
    SteppingClock clock;
    FakeWakeUpTimer execTimer;
    RecordingBalloons balloons;
    RecordingRunner runner;
    AnsweringConfirmation confirmation;
    RecordingTimerImages images;
    FakeErrorReport errors;
    cpumon::CpuSampler sampler{std::make_unique<platform::ProcStatCounters>(dir.filePath("stat").toStdString())};
    Scheduler engine{timerInfo, clock, execTimer, balloons, runner, confirmation, images};
    CpuMeterWindow meterWindow{CpuMeter::Services{params, engine, sampler, balloons, clock, errors}};

    Program() {
        engine.setIdleWait(&meterWindow.meter());
        clock.set(QDate(2026, 3, 1), QTime(10, 0));
        timerInfo.command = QStringLiteral("zol shutdown");
        timerInfo.datetime = clock.moment - 1.0 / 86400;
        timerInfo.waitidle = true;
        timerInfo.warningtime = 10;
        timerInfo.maxawaytime = 5;
        timerInfo.enabled = true;
        engine.armTimer();
        execTimer.wake(); // the moment has passed: the idle wait begins
    }
};

} // namespace

class TestIdleTask : public QObject {
    Q_OBJECT

private slots:
    void runsOnceTheLoadDrops() {
        Program p;
        p.stat.load = 80;
        QTRY_VERIFY(p.meterWindow.isVisible());
        QVERIFY(p.engine.waitsForIdle());
        QVERIFY(p.meterWindow.runNowButton->isVisible());
        // A busy test period ends and the task goes on waiting.
        QTRY_COMPARE_WITH_TIMEOUT(p.meterWindow.averageLabel->text(), QStringLiteral("80%"), 8000);
        QVERIFY(p.runner.started.isEmpty());
        QVERIFY(p.engine.waitsForIdle());

        p.stat.load = 0;
        QTRY_COMPARE_WITH_TIMEOUT(p.runner.started, QStringList{"zol shutdown"}, 10000);
        QCOMPARE(p.confirmation.asked, QStringList{"zol shutdown"}); // its countdown came first
        QCOMPARE(p.balloons.titles, (QStringList{"ZOL Timer execution (cpuidle handler).", "ZOL Timer execution."}));
        QVERIFY(!p.timerInfo.enabled);
        QVERIFY(!p.meterWindow.isVisible());
        QVERIFY(p.errors.messages.isEmpty());
    }

    void cancelledFromTheMeter() {
        Program p;
        QTRY_VERIFY(p.meterWindow.isVisible());
        QTest::mouseClick(p.meterWindow.cancelButton, Qt::LeftButton);
        QVERIFY(!p.timerInfo.enabled);
        QVERIFY(!p.meterWindow.isVisible());
        // Idle all along, yet nothing runs: a second program like it, not
        // cancelled and started only now, has run its task by the time the
        // cancelled one would have.
        Program control;
        QTRY_COMPARE_WITH_TIMEOUT(control.runner.started, QStringList{"zol shutdown"}, 10000);
        QVERIFY(p.runner.started.isEmpty());
        QVERIFY(p.balloons.titles.isEmpty());
    }
};

static RegisterTest<TestIdleTask> registered;
#include "tst_idletask.moc"

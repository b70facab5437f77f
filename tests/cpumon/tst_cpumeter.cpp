// SPDX-License-Identifier: GPL-3.0-or-later
// The CPU meter's behaviour: sampling, the end of a test period, the wait for
// an idle CPU, its buttons and the tray menu command, driven through fakes.

#include "core/datetimetext.h"
#include "cpumon/cpumeter.h"
#include "cpumon/meterarithmetic.h"
#include "tests/cpumon/meterfixture.h"
#include "tests/support/testrunner.h"

#include <QTest>

#include <climits>
#include <cmath>

namespace {

constexpr long long tick = 10000; // counter ticks in one sample interval

struct MeterFixture : MeterSurroundings {
    FakeIntervalTimer smallPeriod, largePeriod;
    FakeMeterView view;
    CpuMeter meter{services(), smallPeriod, largePeriod, view};

    MeterFixture() {
        owner.wait = &meter;
        owner.task.command = QStringLiteral("zol shutdown");
        owner.task.datetime = 46000.25;
        meter.windowCreated();
    }
    // The engine found the waiting task due.
    void beginWait() {
        owner.task.enabled = true;
        owner.task.waitidle = true;
        owner.armed = false;
        meter.startIdleWait();
    }
    void sample(int percent) {
        counters->advance(tick, percent);
        meter.sampleTick();
    }
    bool timersRunning() const { return smallPeriod.isActive() && largePeriod.isActive(); }
};

} // namespace

class TestCpuMeter : public QObject {
    Q_OBJECT

private slots:
    // A controller follows the load while the meter samples, and is told
    // when it stops: at the end of the wait, and when the meter shown from
    // the menu is hidden; a period that ends without releasing goes on.
    void tellsEachSampleAndTheEnd() {
        MeterFixture f;
        QList<int> told; // -1 for none
        f.meter.loadSampled = [&told](std::optional<int> load) { told.append(load.value_or(-1)); };
        f.beginWait();
        f.sample(30);
        f.sample(40);
        f.meter.testPeriodTick();
        f.sample(50);
        f.meter.stopIdleWait();
        f.meter.stopIdleWait();
        QCOMPARE(told, (QList<int>{30, 40, 50, -1}));
        told.clear();
        f.owner.task.enabled = false;
        f.meter.showHideMeterClicked();
        f.sample(20);
        f.meter.showHideMeterClicked();
        QCOMPARE(told, (QList<int>{20, -1}));
    }

    void loadPercent_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("percent");
        QTest::newRow("half down to even") << 0.125 << 12;
        QTest::newRow("half up to even") << 0.375 << 38;
        QTest::newRow("below half") << 0.0349 << 3;
        QTest::newRow("negative half to zero") << -0.005 << 0;
        QTest::newRow("slightly negative") << -0.012 << -1;
        QTest::newRow("over one") << 1.013 << 101;
        QTest::newRow("not a number") << std::nan("") << 0;
        QTest::newRow("huge") << 1e300 << INT_MAX;
    }
    void loadPercent() {
        QFETCH(double, fraction);
        QFETCH(int, percent);
        QCOMPARE(cpumon::loadPercent(fraction), percent);
    }

    void periodFigures_data() {
        QTest::addColumn<QList<int>>("samples");
        QTest::addColumn<int>("average");
        QTest::addColumn<int>("peak");
        QTest::newRow("3 7 0 12") << QList<int>{3, 7, 0, 12} << 5 << 12;
        QTest::newRow("negative average truncated toward zero") << QList<int>{-1, -2} << -1 << 0;
        QTest::newRow("over 100") << QList<int>{101, 100} << 100 << 101;
    }
    void periodFigures() {
        QFETCH(QList<int>, samples);
        QFETCH(int, average);
        QFETCH(int, peak);
        cpumon::PeriodFigures f = cpumon::periodFigures(std::vector<int>(samples.begin(), samples.end()));
        QCOMPARE(f.average, average);
        QCOMPARE(f.peak, peak);
    }

    // At the end of a test period the figures are shown and, below the
    // threshold, the waiting task runs with the cpuidle balloon.
    void endOfPeriod_data() {
        QTest::addColumn<QList<int>>("samples");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("thresholdText");
        // Avg and Peak as shown after the period: a task that ran has had its
        // wait stopped, which resets them.
        QTest::addColumn<QString>("figures");
        const QList<int> mixed{3, 7, 0, 12};
        QTest::newRow("avg 5 below 10") << mixed << 0 << 10 << true << "10%A"
                                        << "x% x%";
        QTest::newRow("peak 12 not below 10") << mixed << 1 << 10 << false << "10%P"
                                              << "5% 12%";
        QTest::newRow("avg exactly the threshold") << mixed << 0 << 5 << false << "5%A"
                                                   << "5% 12%";
        QTest::newRow("avg one below") << mixed << 0 << 6 << true << "6%A"
                                       << "x% x%";
        QTest::newRow("mode 2 is peak") << mixed << 2 << 12 << false << "12%P"
                                        << "5% 12%";
        QTest::newRow("mode 2 below peak") << mixed << 2 << 13 << true << "13%P"
                                           << "x% x%";
        QTest::newRow("threshold 0, all zero") << QList<int>{0, 0} << 0 << 0 << false << "0%A"
                                               << "0% 0%";
        QTest::newRow("threshold 0, negative average") << QList<int>{-1, -1} << 0 << 0 << true << "0%A"
                                                       << "x% x%";
        QTest::newRow("threshold 0, peak never below 0") << QList<int>{-1, -1} << 1 << 0 << false << "0%P"
                                                         << "-1% 0%";
        QTest::newRow("threshold 100, 99") << QList<int>{99, 99} << 0 << 100 << true << "100%A"
                                           << "x% x%";
        QTest::newRow("threshold 100, 100") << QList<int>{100, 100} << 0 << 100 << false << "100%A"
                                            << "100% 100%";
    }
    void endOfPeriod() {
        QFETCH(QList<int>, samples);
        QFETCH(int, mode);
        QFETCH(int, threshold);
        QFETCH(bool, runs);
        QFETCH(QString, thresholdText);
        QFETCH(QString, figures);
        MeterFixture m;
        m.params.idle_mode = mode;
        m.params.idle_maxcpu = threshold;
        m.beginWait();
        QCOMPARE(m.view.labels[CpuMeterView::Threshold], thresholdText);
        for (int s : samples)
            m.sample(s);
        QCOMPARE(m.view.labels[CpuMeterView::Current], QString::number(samples.last()) + "%");
        QCOMPARE(int(m.meter.cpuSamples().size()), int(samples.size()));
        int startsBefore = m.largePeriod.starts;

        m.meter.testPeriodTick();

        QVERIFY(m.meter.cpuSamples().empty());
        QCOMPARE(m.view.labels[CpuMeterView::Average] + u' ' + m.view.labels[CpuMeterView::Peak], figures);
        if (runs) {
            QCOMPARE(m.owner.ran, QStringList{"zol shutdown"});
            QVERIFY(!m.owner.ranWithoutWarning);
            QCOMPARE(m.balloons.titles, QStringList{"ZOL Timer execution (cpuidle handler)."});
            QCOMPARE(m.balloons.texts.first(), QStringLiteral("zol shutdown\r\nScheduled datetime ") +
                                                   dateTimeText(46000.25) + QStringLiteral("\r\nExecution datetime ") +
                                                   dateTimeText(46000.5));
            QCOMPARE(m.balloons.timeouts.first(), 3000);
            QCOMPARE(m.balloons.kinds, QList<BalloonKind>{BalloonKind::TaskReleased});
            QVERIFY(!m.smallPeriod.isActive() && !m.largePeriod.isActive());
            QVERIFY(!m.view.visible && !m.view.buttonsVisible);
        } else {
            QVERIFY(m.owner.ran.isEmpty());
            QVERIFY(m.balloons.titles.isEmpty());
            QVERIFY(m.timersRunning());
            QCOMPARE(m.largePeriod.starts, startsBefore + 1); // a fresh interval
        }
    }

    // Watching from the menu shows the figures but never runs anything.
    void watchingRunsNothing() {
        MeterFixture m;
        m.meter.showHideMeterClicked();
        m.sample(0);
        m.meter.testPeriodTick();
        QVERIFY(m.owner.ran.isEmpty());
        QCOMPARE(m.view.labels[CpuMeterView::Average], QStringLiteral("0%"));
        QVERIFY(m.timersRunning());
    }

    // A sample interval longer than the test period: the first period ends
    // with no samples and changes nothing; a later one judges them.
    void periodWithoutSamples() {
        MeterFixture m;
        m.params.idle_checkinterval = 30;
        m.beginWait();
        QCOMPARE(m.smallPeriod.interval(), 30000);
        int starts = m.largePeriod.starts;
        m.meter.testPeriodTick();
        QVERIFY(m.timersRunning());
        QCOMPARE(m.largePeriod.starts, starts);
        QCOMPARE(m.view.labels[CpuMeterView::Average], QStringLiteral("x%"));
        m.sample(1);
        m.meter.testPeriodTick();
        QCOMPARE(m.owner.ran.size(), 1);
    }

    void startIdleWait() {
        MeterFixture m;
        m.view.setMeterHeight(62); // folded by a double click
        m.view.labels[CpuMeterView::Average] = "7%";
        m.meter.showHideMeterClicked();
        m.sample(50);
        m.params.idle_testperiod = 30;

        m.beginWait();

        QVERIFY(m.meter.cpuSamples().empty());
        QCOMPARE(m.view.labels[CpuMeterView::Average], QStringLiteral("x%"));
        QCOMPARE(m.view.labels[CpuMeterView::Peak], QStringLiteral("x%"));
        QCOMPARE(m.view.labels[CpuMeterView::Period], QStringLiteral("30s"));
        QCOMPARE(m.view.labels[CpuMeterView::Threshold], QStringLiteral("5%A"));
        QCOMPARE(m.largePeriod.interval(), 30000);
        QCOMPARE(m.smallPeriod.interval(), 1000);
        QVERIFY(m.timersRunning());
        QCOMPARE(m.view.height(), 124);
        QVERIFY(m.view.visible);
        QVERIFY(m.view.buttonsVisible);
        QCOMPARE(m.view.runHint, QStringLiteral("Run now zol shutdown"));
        QCOMPARE(m.view.cancelHint, QStringLiteral("Don't run zol shutdown"));
    }

    // The first sample of a wait covers one sample interval, not the time
    // since whatever refresh came before the wait.
    void firstSampleCoversOneInterval() {
        MeterFixture m;
        m.sampler.refreshCpuCounters();
        m.counters->advance(1000 * tick, 0); // a long idle spell, meter hidden
        m.beginWait();
        m.sample(40);
        QCOMPARE(m.meter.cpuSamples().front(), 40);
    }

    void stopIdleWait() {
        MeterFixture m;
        m.beginWait();
        m.sample(9);
        m.meter.testPeriodTick();
        m.sample(9);
        m.meter.stopIdleWait();
        QVERIFY(!m.smallPeriod.isActive() && !m.largePeriod.isActive());
        QCOMPARE(m.view.labels[CpuMeterView::Average], QStringLiteral("x%"));
        QCOMPARE(m.view.labels[CpuMeterView::Peak], QStringLiteral("x%"));
        QVERIFY(!m.view.buttonsVisible);
        QVERIFY(!m.view.visible);
        QCOMPARE(int(m.meter.cpuSamples().size()), 1); // kept
    }

    void runNow() {
        MeterFixture m;
        m.owner.task.warningtime = 15;
        m.beginWait();
        m.meter.runNowClicked();
        QCOMPARE(m.owner.ran, QStringList{"zol shutdown"});
        QVERIFY(m.owner.ranWithoutWarning);
        QVERIFY(!m.smallPeriod.isActive() && !m.largePeriod.isActive());
        QVERIFY(m.balloons.titles.isEmpty());
        m.meter.runNowClicked(); // a late second click finds no task
        QCOMPARE(m.owner.ran.size(), 1);
    }

    void cancel() {
        MeterFixture m;
        m.beginWait();
        m.meter.cancelClicked();
        QCOMPARE(m.owner.disabled, 1);
        QVERIFY(!m.owner.task.enabled);
        QVERIFY(m.owner.ran.isEmpty());
        QVERIFY(!m.view.visible && !m.view.buttonsVisible && !m.timersRunning());
    }

    // "close" hides the window only: the wait goes on and still runs the task.
    void closeKeepsWaiting() {
        MeterFixture m;
        m.beginWait();
        m.meter.closeClicked();
        QVERIFY(!m.view.visible);
        QVERIFY(m.timersRunning());
        m.sample(2);
        m.meter.testPeriodTick();
        QCOMPARE(m.owner.ran.size(), 1);
    }

    void menuShowHide() {
        MeterFixture m;
        m.params.idle_testperiod = 40;
        m.meter.showHideMeterClicked();
        QVERIFY(m.view.visible);
        QVERIFY(m.timersRunning());
        QCOMPARE(m.largePeriod.interval(), 40000);
        QCOMPARE(m.view.labels[CpuMeterView::Period], QStringLiteral("40s"));
        m.sample(30);
        m.meter.testPeriodTick();
        m.sample(30);
        m.meter.showHideMeterClicked();
        QVERIFY(!m.view.visible);
        QVERIFY(!m.smallPeriod.isActive() && !m.largePeriod.isActive());
        QVERIFY(m.meter.cpuSamples().empty());
        QCOMPARE(m.view.labels[CpuMeterView::Average], QStringLiteral("x%"));
    }

    // While a task waits the menu only shows or hides the window.
    void menuWhileWaiting() {
        MeterFixture m;
        m.beginWait();
        m.sample(30);
        int starts = m.smallPeriod.starts;
        m.meter.showHideMeterClicked();
        QVERIFY(!m.view.visible);
        QVERIFY(m.timersRunning());
        QCOMPARE(int(m.meter.cpuSamples().size()), 1);
        m.meter.showHideMeterClicked();
        QVERIFY(m.view.visible);
        QCOMPARE(m.smallPeriod.starts, starts);
        QVERIFY(m.view.buttonsVisible);
    }

    void menuWithMeterSwitchedOff() {
        MeterFixture m;
        m.params.idle_cpumeterenable = false;
        m.meter.showHideMeterClicked();
        QVERIFY(!m.view.visible);
        QVERIFY(!m.timersRunning());
    }

    void doubleClickFoldsAndUnfolds() {
        MeterFixture m;
        m.meter.windowDoubleClicked();
        QCOMPARE(m.view.height(), 62);
        m.meter.windowDoubleClicked();
        QCOMPARE(m.view.height(), 124);
    }

    void systemCloseEmptiesSamples() {
        MeterFixture m;
        m.meter.showHideMeterClicked();
        m.sample(10);
        m.meter.windowClosed();
        QVERIFY(m.meter.cpuSamples().empty());
        QVERIFY(m.timersRunning());
    }

    // New settings reach the labels at once, the running timers only at the
    // next start.
    void labelRefresh() {
        MeterFixture m;
        m.beginWait();
        m.params.idle_testperiod = 60;
        m.params.idle_maxcpu = 9;
        m.params.idle_mode = 1;
        m.meter.updateLabels();
        QCOMPARE(m.view.labels[CpuMeterView::Period], QStringLiteral("60s"));
        QCOMPARE(m.view.labels[CpuMeterView::Threshold], QStringLiteral("9%P"));
        QCOMPARE(m.largePeriod.interval(), 20000);
    }

    // A stored 0 would make the timers spin; they keep to one second.
    void zeroIntervalsKeepToOneSecond() {
        MeterFixture m;
        m.params.idle_testperiod = 0;
        m.params.idle_checkinterval = -5;
        m.beginWait();
        QCOMPARE(m.largePeriod.interval(), 1000);
        QCOMPARE(m.smallPeriod.interval(), 1000);
        QCOMPARE(m.view.labels[CpuMeterView::Period], QStringLiteral("0s"));
    }

    // A sampler failure ends the tick without a sample and is reported once,
    // not at every tick; sampling resumes when the counters read again, and a
    // later failure is reported anew.
    void samplerFailureReportedOnce() {
        MeterFixture m;
        m.beginWait();
        m.sample(3);
        m.counters->failure = "Unable to read the processor counters from /proc/stat: No such file or directory";
        for (int i = 0; i < 5; ++i)
            m.sample(3);
        QCOMPARE(m.errors.messages.size(), 1);
        QCOMPARE(m.errors.messages.first(), QString::fromStdString(m.counters->failure));
        QCOMPARE(int(m.meter.cpuSamples().size()), 1);
        QVERIFY(m.timersRunning());

        m.counters->failure.clear();
        m.sample(3);
        QCOMPARE(int(m.meter.cpuSamples().size()), 2);
        m.counters->failure = "broken again";
        m.sample(3);
        QCOMPARE(m.errors.messages.size(), 2);

        m.counters->failure.clear();
        m.meter.testPeriodTick();
        QCOMPARE(m.owner.ran.size(), 1);
    }
};

static RegisterTest<TestCpuMeter> registered;
#include "tst_cpumeter.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The CPU meter window on the offscreen platform: its controls, placement,
// window kind, mouse handling and buttons.

#include "cpumon/cpumeterwindow.h"
#include "cpumon/cpumonitor.h"
#include "tests/cpumon/meterfixture.h"
#include "tests/support/accessiblenames.h"
#include "tests/support/hovertip.h"
#include "tests/support/testrunner.h"
#include "tests/support/translationscope.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

struct FormFixture : MeterSurroundings {
    CpuMeterWindow form{services()};

    FormFixture() {
        owner.wait = &form.meter();
        owner.task.command = QStringLiteral("zol hibernate");
        owner.task.enabled = true;
        owner.task.waitidle = true;
    }
};

} // namespace

class TestCpuMeterWindow : public QObject {
    Q_OBJECT

private slots:
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("top");
        QTest::newRow("Label6") << "Label6"
                                << "ZOL CPU METER"
                                << "" << 0;
        QTest::newRow("Label5") << "Label5"
                                << "Current:"
                                << "Current average CPU load for all processors (cores)" << 15;
        QTest::newRow("lcurrent") << "lcurrent"
                                  << "x%"
                                  << "Current average CPU load for all processors (cores)" << 15;
        QTest::newRow("Label2") << "Label2"
                                << "Avg:"
                                << "Average CPU load during the test period" << 30;
        QTest::newRow("Label1") << "Label1"
                                << "Peak:"
                                << "The highest CPU load during the test period" << 45;
        QTest::newRow("Label3") << "Label3"
                                << "Tst per:"
                                << "Test period in seconds" << 60;
        QTest::newRow("lperiod") << "lperiod"
                                 << "x s"
                                 << "Test period in seconds" << 60;
        QTest::newRow("Label4") << "Label4"
                                << "Thrshld:"
                                << "Idle threshold (lower cpu load means the system is idle; P=peak, A=average)" << 75;
        QTest::newRow("lthreshold") << "lthreshold"
                                    << "5%A"
                                    << "Idle threshold (lower cpu load means the system is idle; P=peak, A=average)"
                                    << 75;
        QTest::newRow("bclose") << "bclose"
                                << "close"
                                << "Hide this window (active tasks are not disabled)" << 90;
        QTest::newRow("brunnow") << "brunnow"
                                 << ">"
                                 << "Run the task now" << 105;
        QTest::newRow("bcancel") << "bcancel"
                                 << "x"
                                 << "Cancel the task" << 105;
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(int, top);
        FormFixture f;
        QWidget* w = f.form.findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        if (auto* l = qobject_cast<QLabel*>(w))
            QCOMPARE(l->text(), caption);
        else
            QCOMPARE(qobject_cast<QPushButton*>(w)->text(), caption);
        QCOMPARE(w->toolTip(), hint);
        QCOMPARE(w->y(), top);
        QVERIFY(w->geometry().right() < 102);
    }

    // The captions are cut at the values' column: a translation longer than
    // the column runs into the value beside it.
    void captionsFitTheirColumn_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("en") << QByteArray("en_US.UTF-8");
        QTest::newRow("de") << QByteArray("de_DE.UTF-8");
    }
    void captionsFitTheirColumn() {
        QFETCH(QByteArray, locale);
        TranslationScope language({{"LANG", locale}});
        FormFixture f;
        for (const char* name : {"Label5", "Label2", "Label1", "Label3", "Label4"}) {
            const auto* caption = f.form.findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(caption, name);
            const int needed = caption->fontMetrics().horizontalAdvance(caption->text());
            QVERIFY2(needed <= caption->contentsRect().width(),
                     qPrintable(caption->text() +
                                QStringLiteral(": %1 > %2").arg(needed).arg(caption->contentsRect().width())));
        }
    }

    void windowKindAndPlace() {
        FormFixture f;
        QCOMPARE(f.form.size(), QSize(102, 124));
        Qt::WindowFlags flags = f.form.windowFlags();
        QVERIFY(flags & Qt::FramelessWindowHint);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QCOMPARE(qRound(f.form.windowOpacity() * 255), 200);
        QCOMPARE(f.form.palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(f.form.titleLabel->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        QVERIFY(f.form.titleLabel->font().bold() && f.form.titleLabel->font().underline());
        QCOMPARE(f.form.closeButton->size(), QSize(91, 17));
        QCOMPARE(f.form.runNowButton->size(), QSize(46, 16));
        QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(f.form.x(), area.x() + 3);
        QCOMPARE(f.form.y() + f.form.height(), area.y() + area.height() - 3);
        QVERIFY(!f.form.isVisible());
        QVERIFY(f.form.runNowButton->isHidden() && f.form.cancelButton->isHidden());
    }

    // The meter is never activated by the user (it shows without taking the
    // focus): its hints show when the mouse rests on a row or a button.
    void hintsShowWithoutActivation_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("a row") << "Label5"
                               << "Current average CPU load for all processors (cores)";
        QTest::newRow("close") << "bclose"
                               << "Hide this window (active tasks are not disabled)";
    }
    void hintsShowWithoutActivation() {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        FormFixture f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        auto* widget = f.form.findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(hintShownOnHover(widget), hint);
    }

    void waitShowsTaskButtons() {
        FormFixture f;
        f.form.meter().startIdleWait();
        QVERIFY(f.form.isVisible());
        QVERIFY(f.form.runNowButton->isVisible() && f.form.cancelButton->isVisible());
        QCOMPARE(f.form.runNowButton->toolTip(), QStringLiteral("Run now zol hibernate"));
        QCOMPARE(f.form.cancelButton->toolTip(), QStringLiteral("Don't run zol hibernate"));
        QCOMPARE(f.form.periodLabel->text(), QStringLiteral("20s"));
        f.form.meter().stopIdleWait();
        QVERIFY(!f.form.isVisible());
        QVERIFY(f.form.runNowButton->isHidden());
    }

    // The glyph buttons ">" and "x" are named by what they do; shown from the
    // menu and while a task waits for idle.
    void controlsAreNamed_data() {
        QTest::addColumn<bool>("waiting");
        QTest::newRow("from the menu") << false;
        QTest::newRow("a task waits") << true;
    }
    void controlsAreNamed() {
        QFETCH(bool, waiting);
        FormFixture f;
        if (waiting)
            f.form.meter().startIdleWait();
        else
            f.form.meter().showHideMeterClicked();
        QVERIFY(f.form.isVisible());
        VERIFY_CONTROLS_NAMED(&f.form);
        // The hints name the task; the names stay what the buttons do.
        QCOMPARE(spokenName(f.form.runNowButton), QStringLiteral("Run the task now"));
        QCOMPARE(spokenName(f.form.cancelButton), QStringLiteral("Cancel the task"));
    }

    void buttonsReachTheTask() {
        FormFixture f;
        f.form.meter().startIdleWait();
        QTest::mouseClick(f.form.closeButton, Qt::LeftButton);
        QVERIFY(!f.form.isVisible());
        QVERIFY(f.owner.task.enabled);

        f.form.meter().startIdleWait();
        QTest::mouseClick(f.form.runNowButton, Qt::LeftButton);
        QCOMPARE(f.owner.ran, QStringList{"zol hibernate"});
        QVERIFY(f.owner.ranWithoutWarning);
        QVERIFY(!f.form.isVisible());

        f.owner.task.enabled = true;
        f.form.meter().startIdleWait();
        QTest::mouseClick(f.form.cancelButton, Qt::LeftButton);
        QCOMPARE(f.owner.disabled, 2);
        QCOMPARE(f.owner.ran.size(), 1);
    }

    void doubleClickFolds() {
        FormFixture f;
        f.form.meter().showHideMeterClicked();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        QTest::mouseDClick(&f.form, Qt::LeftButton, {}, QPoint(50, 100));
        QCOMPARE(f.form.height(), 62);
        QTest::mouseDClick(&f.form, Qt::LeftButton, {}, QPoint(50, 40));
        QCOMPARE(f.form.height(), 124);
        // A wait unfolds a folded meter so that its buttons show.
        QTest::mouseDClick(&f.form, Qt::LeftButton, {}, QPoint(50, 40));
        f.form.meter().startIdleWait();
        QCOMPARE(f.form.height(), 124);
    }

    void dragMovesTheWindow() {
        FormFixture f;
        f.form.meter().showHideMeterClicked();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        QPoint before = f.form.pos();
        QTest::mousePress(&f.form, Qt::LeftButton, {}, QPoint(50, 100));
        QTest::mouseMove(&f.form, QPoint(70, 90));
        QTest::mouseRelease(&f.form, Qt::LeftButton, {}, QPoint(70, 90));
        QTRY_COMPARE(f.form.pos(), before + QPoint(20, -10));
    }

    void snapsToEdges_data() {
        QTest::addColumn<QPoint>("dropped");
        QTest::addColumn<QPoint>("settled");
        QTest::newRow("free") << QPoint(200, 200) << QPoint(200, 200);
        QTest::newRow("near the left") << QPoint(8, 200) << QPoint(0, 200);
        QTest::newRow("past the top") << QPoint(200, -6) << QPoint(200, 0);
        QTest::newRow("near the right") << QPoint(1000 - 102 - 9, 200) << QPoint(1000 - 102, 200);
        QTest::newRow("near the bottom") << QPoint(200, 700 - 124 + 10) << QPoint(200, 700 - 124);
        QTest::newRow("just out of reach") << QPoint(11, 200) << QPoint(11, 200);
    }
    void snapsToEdges() {
        QFETCH(QPoint, dropped);
        QFETCH(QPoint, settled);
        QCOMPARE(snapToEdges(dropped, QSize(102, 124), QRect(0, 0, 1000, 700)), settled);
    }

    // With the meter switched on the monitor holds a hidden window that the
    // menu shows; switched off, a windowless waiter with the same rule.
    void monitorWithAndWithoutWindow() {
        MeterSurroundings s;
        s.owner.task.command = QStringLiteral("zol sleep");
        s.owner.task.enabled = true;
        s.owner.task.waitidle = true;
        {
            auto* counters = new FakeCpuCounters;
            CpuMonitor monitor(s.params, s.owner, s.balloons, s.clock, s.errors,
                               std::unique_ptr<platform::CpuCounters>(counters));
            QVERIFY(monitor.meterWindow());
            QVERIFY(!monitor.meterWindow()->isVisible());
            QCOMPARE(monitor.meterWindow()->thresholdLabel->text(), QStringLiteral("5%A"));
            QCOMPARE(&monitor.idleWait(), static_cast<IdleWait*>(&monitor.meterWindow()->meter()));
            s.params.idle_testperiod = 30;
            monitor.updateLabels();
            QCOMPARE(monitor.meterWindow()->periodLabel->text(), QStringLiteral("30s"));
            s.owner.task.enabled = false;
            monitor.showHideMeterClicked();
            QVERIFY(monitor.meterWindow()->isVisible());
        }
        s.owner.task.enabled = true;
        s.params.idle_cpumeterenable = false;
        auto* counters = new FakeCpuCounters;
        CpuMonitor monitor(s.params, s.owner, s.balloons, s.clock, s.errors,
                           std::unique_ptr<platform::CpuCounters>(counters));
        QVERIFY(!monitor.meterWindow());
        monitor.showHideMeterClicked();
        monitor.updateLabels();
        auto* waiter = dynamic_cast<CpuIdleWaiter*>(&monitor.idleWait());
        QVERIFY(waiter);
        s.owner.wait = waiter;
        waiter->startIdleWait();
        counters->advance(1000, 1);
        waiter->meter().sampleTick();
        waiter->meter().testPeriodTick();
        QCOMPARE(s.owner.ran, QStringList{"zol sleep"});
        QCOMPARE(s.balloons.titles, QStringList{"ZOL Timer execution (cpuidle handler)."});
    }

    // The monitor is made before the settings are read, so the scheduler
    // always has an idle wait; it gets its window once they say so, and the
    // scheduler's idle wait (the monitor) then drives that window.
    void monitorGetsItsWindowOnceTheSettingsAreRead() {
        MeterSurroundings s;
        s.params.idle_cpumeterenable = false;
        auto* counters = new FakeCpuCounters;
        CpuMonitor monitor(s.params, s.owner, s.balloons, s.clock, s.errors,
                           std::unique_ptr<platform::CpuCounters>(counters));
        IdleWait& wait = monitor;
        s.owner.wait = &wait;
        QVERIFY(!monitor.meterWindow());

        s.params.idle_cpumeterenable = true;
        monitor.applyMeterSetting();
        QVERIFY(monitor.meterWindow());
        s.owner.task.command = QStringLiteral("zol hibernate");
        s.owner.task.enabled = true;
        s.owner.task.waitidle = true;
        wait.startIdleWait();
        QVERIFY(monitor.meterWindow()->isVisible());
        QVERIFY(monitor.meterWindow()->runNowButton->isVisibleTo(monitor.meterWindow()));
        counters->advance(1000, 1);
        monitor.meterWindow()->meter().sampleTick();
        monitor.meterWindow()->meter().testPeriodTick();
        QCOMPARE(s.owner.ran, QStringList{"zol hibernate"});
        QVERIFY(!monitor.meterWindow()->isVisible());
        monitor.showHideMeterClicked();
        QVERIFY(monitor.meterWindow()->isVisible());
    }

    void systemCloseHides() {
        FormFixture f;
        f.form.meter().showHideMeterClicked();
        f.counters->advance(100, 50);
        f.form.meter().sampleTick();
        QVERIFY(!f.form.meter().cpuSamples().empty());
        QVERIFY(f.form.close());
        QVERIFY(!f.form.isVisible());
        QVERIFY(f.form.meter().cpuSamples().empty());
    }
};

static RegisterTest<TestCpuMeterWindow> registered;
#include "tst_cpumeterwindow.moc"

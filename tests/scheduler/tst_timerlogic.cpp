#include "core/datetimetext.h"
#include "scheduler/scheduler.h"
#include "scheduler/timerlogic.h"
#include "tests/scheduler/enginerig.h"
#include "tests/support/testrunner.h"

#include <QTest>

namespace {

// The dialog's behaviour on a fake view, with the engine it arms.
struct DialogRig : EngineRig {
    FakeTimerView view;
    std::unique_ptr<TimerLogic> dialog;

    TimerLogic& open() {
        dialog = std::make_unique<TimerLogic>(engine, clock, runner, prompts, view,
                                               QStringList{"zol shutdown", "zol restart"});
        view.behaviour = dialog.get();
        dialog->FormCreate();
        return *dialog;
    }
    QList<int> countdown() const { return {view.fields[1], view.fields[2], view.fields[3], view.fields[4]}; }
    QDateTime pickers() const { return QDateTime(view.date, view.time); }
};

QDateTime at(int h, int m, int s) {
    return QDateTime(QDate(2026, 6, 10), QTime(h, m, s));
}

} // namespace

class TimerLogicTest : public QObject {
    Q_OBJECT
private slots:
    void openedWithNoTask() {
        DialogRig rig;
        rig.task.command = QStringLiteral("zol lock");
        rig.task.warningtime = 7;
        rig.task.waitidle = true;
        rig.open();
        QCOMPARE(rig.view.items, QStringList({"zol shutdown", "zol restart"}));
        QCOMPARE(rig.view.action, QStringLiteral("zol lock"));
        QCOMPARE(rig.view.fields[0], 7);
        QVERIFY(rig.view.waitidlechecked);
        QVERIFY(rig.view.pendingset && !rig.view.pending);
        QCOMPARE(rig.view.status, QStringLiteral("Timer disabled."));
        // The stored moment was kept: writing the fields did not move it.
        QCOMPARE(rig.pickers(), at(10, 0, 0));
        QVERIFY(!rig.dialog->suppresscalc);
        QVERIFY(rig.dialog->updtimer.isActive());
        QCOMPARE(rig.engine.timerform(), rig.dialog.get());
        rig.dialog.reset();
        QCOMPARE(rig.engine.timerform(), nullptr);
    }

    void openedWhilePending_data() {
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<QString>("status");
        QTest::newRow("armed") << false << "Action scheduled to ";
        QTest::newRow("waiting for idle") << true << "Timer is done, waiting for CPU idle state...";
    }
    void openedWhilePending() {
        QFETCH(bool, waiting);
        QFETCH(QString, status);
        DialogRig rig;
        rig.task.command = QStringLiteral("zol sleep");
        rig.task.waitidle = waiting;
        rig.task.datetime = rig.clock.moment + (waiting ? -60 : 3600) / 86400.0;
        rig.task.enabled = true;
        rig.engine.armtimer();
        if (waiting)
            rig.engine.exectimerTimer();
        rig.open();
        QVERIFY(rig.view.pending);
        if (!waiting)
            status += datetimetext(rig.task.datetime);
        QCOMPARE(rig.view.status, status);
        rig.dialog->updtimerTimer();
        // The live view runs only while armed; a passed moment shows zeros.
        QCOMPARE(rig.countdown(), waiting ? QList<int>({0, 0, 0, 0}) : QList<int>({0, 1, 0, 0}));
        if (waiting)
            QCOMPARE(rig.view.status, status);
    }

    void countdownCalculator_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("90 minutes") << -1 << 0 << at(11, 30, 0);
        QTest::newRow("one day") << 1 << 1 << QDateTime(QDate(2026, 6, 11), QTime(10, 0, 0));
        QTest::newRow("seconds") << 4 << 59 << at(10, 0, 59);
        QTest::newRow("warning seconds recompute from now") << 0 << 30 << at(10, 0, 0);
    }
    void countdownCalculator() {
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(QDateTime, moment);
        DialogRig rig;
        rig.open();
        if (field < 0) {
            rig.view.userfield(2, 1);
            rig.view.userfield(3, 30);
        } else {
            rig.view.userfield(field, value);
        }
        QCOMPARE(rig.pickers(), moment);
        QVERIFY(rig.view.status.startsWith(QStringLiteral("Execution datetime: ") + datetimetext(todaycount(moment))));
        QVERIFY(rig.view.status.endsWith(QStringLiteral(", now: ") + datetimetext(rig.clock.moment)));
    }

    // A change of the warning seconds moves a typed moment to now plus the
    // countdown fields.
    void warningChangeMovesMoment() {
        DialogRig rig;
        rig.open();
        rig.view.userpickers(QDate(2026, 6, 10), QTime(12, 0, 0));
        QCOMPARE(rig.countdown(), QList<int>({0, 2, 0, 0}));
        rig.clock.advance(600);
        rig.view.userfield(0, 20);
        QCOMPARE(rig.pickers(), at(12, 10, 0));
    }

    void pickersToCountdown_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QList<int>>("countdown");
        QTest::addColumn<QString>("status");
        QTest::newRow("later today") << at(13, 4, 5) << QList<int>{0, 3, 4, 5} << "Execution datetime: ";
        QTest::newRow("now itself") << at(10, 0, 0) << QList<int>{0, 0, 0, 0} << "Execution datetime: ";
        QTest::newRow("in the past") << at(9, 59, 59) << QList<int>{0, 0, 0, 0}
                                     << "Error: execution date and time should be in the future! Now: ";
        QTest::newRow("65,536 days wrap around") << QDateTime(QDate(2026, 6, 10).addDays(65536), QTime(11, 0, 0))
                                                 << QList<int>{0, 1, 0, 0} << "Execution datetime: ";
        QTest::newRow("65,537 days") << QDateTime(QDate(2026, 6, 10).addDays(65537), QTime(10, 0, 0))
                                     << QList<int>{1, 0, 0, 0} << "Execution datetime: ";
    }
    void pickersToCountdown() {
        QFETCH(QDateTime, moment);
        QFETCH(QList<int>, countdown);
        QFETCH(QString, status);
        DialogRig rig;
        rig.open();
        rig.view.userfield(2, 5); // fields not yet zero
        rig.view.userpickers(moment.date(), moment.time());
        QCOMPARE(rig.countdown(), countdown);
        // The picker being edited is not overwritten by the fields it fills.
        QCOMPARE(rig.pickers(), moment);
        QVERIFY2(rig.view.status.startsWith(status), qPrintable(rig.view.status));
        QVERIFY(rig.view.status.endsWith(datetimetext(rig.clock.moment)));
    }

    void nowButton() {
        DialogRig rig;
        rig.open();
        rig.view.userfield(1, 3);
        rig.clock.advance(42);
        rig.dialog->SpeedButton1Click();
        QCOMPARE(rig.pickers(), at(10, 0, 42));
        QCOMPARE(rig.countdown(), QList<int>({0, 0, 0, 0}));
    }

    void startRefused_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("moment in the past") << at(9, 0, 0) << "zol shutdown"
                                            << "Please specify datetime in the future!";
        QTest::newRow("past moment and no command") << at(9, 0, 0) << ""
                                                    << "Please specify datetime in the future!";
        QTest::newRow("no command") << at(11, 0, 0) << ""
                                    << "Please specify command line!";
    }
    void startRefused() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, command);
        QFETCH(QString, message);
        DialogRig rig;
        rig.open();
        rig.view.userpickers(moment.date(), moment.time());
        rig.view.action = command;
        rig.dialog->bstartClick();
        QCOMPARE(rig.prompts.messages, QStringList{message});
        QVERIFY(!rig.task.enabled);
        QVERIFY(!rig.engine.exectimer.isActive());
        QVERIFY(!rig.view.pending);
    }

    void startArms() {
        DialogRig rig;
        rig.task.disablewarning = true;
        rig.task.maxawaytime = 33;
        rig.open();
        rig.view.userfield(3, 5);
        rig.view.action = QStringLiteral("  zol shutdown ");
        rig.view.userfield(0, 4);
        rig.view.waitidlechecked = true;
        rig.view.execdelayedchecked = true;
        rig.dialog->bstartClick();
        QVERIFY(rig.prompts.messages.isEmpty());
        QCOMPARE(rig.task.command, QStringLiteral("  zol shutdown "));
        QCOMPARE(rig.task.datetime, todaycount(at(10, 5, 0)));
        QCOMPARE(rig.task.warningtime, 4);
        QVERIFY(rig.task.enabled && rig.task.waitidle && rig.task.execdelayed);
        QVERIFY(!rig.task.disablewarning);
        QCOMPARE(rig.task.maxawaytime, 33);
        QVERIFY(rig.engine.exectimer.isActive());
        QVERIFY(rig.images.statusvisible);
        QVERIFY(rig.view.pending);
        QCOMPARE(rig.view.status, QStringLiteral("Action scheduled to ") + datetimetext(rig.task.datetime));

        // The live view follows the armed task.
        rig.clock.advance(61);
        rig.dialog->updtimerTimer();
        QCOMPARE(rig.countdown(), QList<int>({0, 0, 3, 59}));
        QCOMPARE(rig.view.status, QStringLiteral("Exec datetime: ") + datetimetext(rig.task.datetime) +
                                      QStringLiteral(" (00:03:59 left)"));
        QCOMPARE(rig.task.datetime, todaycount(at(10, 5, 0)));

        // The engine reports the idle wait, then the cancel.
        rig.clock.advance(240);
        rig.engine.exectimerTimer();
        QCOMPARE(rig.view.status, QStringLiteral("Timer is done, waiting for CPU idle state..."));
        QVERIFY(rig.view.pending);
        rig.dialog->bstopClick();
        QVERIFY(!rig.task.enabled);
        QVERIFY(!rig.view.pending);
        QCOMPARE(rig.view.status, QStringLiteral("Timer disabled."));
        QCOMPARE(rig.idlewait.stops, 1);
    }

    void startAtThePresentMoment() {
        DialogRig rig;
        rig.open();
        rig.view.action = QStringLiteral("zol lock");
        rig.dialog->bstartClick();
        QVERIFY(rig.prompts.messages.isEmpty());
        QVERIFY(rig.task.enabled);
    }

    void engineRunClearsDialog() {
        DialogRig rig;
        rig.task.warningtime = 0;
        rig.open();
        rig.view.userfield(4, 2);
        rig.view.action = QStringLiteral("zol screenoff");
        rig.dialog->bstartClick();
        rig.clock.advance(2.5);
        rig.engine.exectimerTimer();
        QCOMPARE(rig.runner.started, QStringList{QStringLiteral("zol screenoff")});
        QVERIFY(!rig.view.pending);
        QCOMPARE(rig.view.status, QStringLiteral("Timer disabled."));
    }

    void otherHandlers() {
        DialogRig rig;
        rig.open();
        rig.view.action = QStringLiteral("zol lock");
        rig.dialog->bopenexeClick();
        QCOMPARE(rig.view.action, QStringLiteral("zol lock"));
        rig.prompts.picked = QStringLiteral("/usr/bin/xterm");
        rig.dialog->bopenexeClick();
        QCOMPARE(rig.view.action, QStringLiteral("/usr/bin/xterm"));
        rig.prompts.picked = QStringLiteral("/opt/My Tools/run.sh");
        rig.dialog->bopenexeClick();
        QCOMPARE(rig.view.action, QStringLiteral("\"/opt/My Tools/run.sh\""));
        rig.prompts.picked = QStringLiteral("/usr/bin/xterm");
        rig.dialog->bopenexeClick();

        rig.dialog->btestexeClick();
        QCOMPARE(rig.runner.started, QStringList{QStringLiteral("/usr/bin/xterm")});
        QCOMPARE(rig.view.broughttofront, 1);
        QVERIFY(!rig.task.enabled);

        rig.dialog->timerhelperClick();
        QCOMPARE(rig.prompts.messages,
                 QStringList{"'Countdown' section doesn't show actual timer values, it only helps to calculate "
                             "execution date and time. Make sure you understand that ZOL Timer works with execution "
                             "date and time values only!"});

        rig.dialog->FormKeyDown(Qt::Key_F2);
        rig.dialog->FormKeyDown(Qt::Key_F1);
        QCOMPARE(rig.prompts.helptopics, QStringList{"::/timer.htm"});

        rig.dialog->bcloseClick();
        QVERIFY(rig.view.closed);
        QVERIFY(!rig.task.enabled);
    }
};

static RegisterTest<TimerLogicTest> registered;
#include "tst_timerlogic.moc"

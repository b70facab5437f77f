// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/datetimetext.h"
#include "scheduler/scheduler.h"
#include "scheduler/timerdialog.h"
#include "tests/scheduler/enginerig.h"
#include "tests/support/testrunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimeEdit>

namespace {

// The dialog's behaviour through the real window, shown and active on the
// offscreen platform, with the engine it arms.
struct DialogRig : EngineRig {
    FakeIntervalTimer updateTimer; // the live view's tick, ticked by hand
    std::unique_ptr<TimerDialog> dialog;

    bool open() {
        dialog = std::make_unique<TimerDialog>(engine, clock, runner, prompts, updateTimer,
                                               QStringList{"zol shutdown", "zol restart"});
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return QTest::qWaitForWindowActive(dialog.get());
    }
    TimerLogic& logic() { return dialog->behaviour(); }
    template <class Widget> Widget* find(const char* name) const {
        auto* found = dialog->findChild<Widget*>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }
    void click(const char* name) { QTest::mouseClick(find<QWidget>(name), Qt::LeftButton); }

    // warning, days, hours, minutes, seconds
    QSpinBox* field(int index) const {
        static const char* const names[] = {"timer_warning", "timer_days", "timer_hours", "timer_minutes",
                                            "timer_seconds"};
        return find<QSpinBox>(names[index]);
    }
    int warning() const { return field(0)->value(); }
    QList<int> countdown() const {
        return {field(1)->value(), field(2)->value(), field(3)->value(), field(4)->value()};
    }
    QDateTime pickers() const {
        return QDateTime(find<QDateEdit>("timer_date")->date(), find<QTimeEdit>("timer_time")->time());
    }
    QString command() const { return find<QComboBox>("timer_action")->currentText(); }
    QString status() const { return find<QStatusBar>("timerStatusBar")->currentMessage(); }
    bool waitIdle() const { return find<QCheckBox>("timer_waitidle")->isChecked(); }
    // Start disabled and Stop enabled; the controls are locked with them.
    bool pending() const {
        bool locked = !find<QGroupBox>("timerconfig")->isEnabled();
        Q_ASSERT(locked == find<QPushButton>("bstop")->isEnabled());
        Q_ASSERT(locked != find<QPushButton>("bstart")->isEnabled());
        return locked;
    }

    // The user's own edits: a field typed over, a moment typed into the
    // pickers and left, a check box toggled, a command line typed.
    void userField(int index, int value) {
        QSpinBox* box = field(index);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(value));
    }
    void userPickers(const QDate& date, const QTime& time) {
        auto* dateEdit = find<QDateEdit>("timer_date");
        auto* timeEdit = find<QTimeEdit>("timer_time");
        dateEdit->setFocus(Qt::TabFocusReason);
        dateEdit->setDate(date);
        timeEdit->setFocus(Qt::TabFocusReason);
        timeEdit->setTime(time);
        find<QWidget>("bclose")->setFocus(Qt::TabFocusReason);
    }
    void toggle(const char* name) {
        auto* box = find<QCheckBox>(name);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
    }
    void userCommand(const QString& text) {
        QLineEdit* edit = find<QComboBox>("timer_action")->lineEdit();
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
};

QDateTime at(int h, int m, int s) {
    return QDateTime(QDate(2026, 6, 10), QTime(h, m, s));
}

} // namespace

class TestTimerLogic : public QObject {
    Q_OBJECT
private slots:
    void openedWithNoTask() {
        DialogRig rig;
        rig.task.command = QStringLiteral("zol lock");
        rig.task.warningtime = 7;
        rig.task.waitidle = true;
        QVERIFY(rig.open());
        auto* commands = rig.find<QComboBox>("timer_action");
        QCOMPARE(commands->count(), 2);
        QCOMPARE(commands->itemText(0), QStringLiteral("zol shutdown"));
        QCOMPARE(commands->itemText(1), QStringLiteral("zol restart"));
        QCOMPARE(rig.command(), QStringLiteral("zol lock"));
        QCOMPARE(rig.warning(), 7);
        QVERIFY(rig.waitIdle());
        QVERIFY(!rig.pending());
        QCOMPARE(rig.status(), QStringLiteral("Timer disabled."));
        // The stored moment was kept: writing the fields did not move it.
        QCOMPARE(rig.pickers(), at(10, 0, 0));
        QVERIFY(!rig.logic().suppressCalc);
        // No countdown runs without an armed task, so neither does its tick.
        QCOMPARE(rig.updateTimer.interval(), 1000);
        QVERIFY(!rig.updateTimer.isActive());
        QCOMPARE(TimerLogic::openDialog(), &rig.logic());
        rig.dialog.reset();
        QCOMPARE(TimerLogic::openDialog(), nullptr);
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
        rig.engine.armTimer();
        if (waiting)
            rig.execTimer.wake();
        QVERIFY(rig.open());
        QVERIFY(rig.pending());
        if (!waiting)
            status += dateTimeText(rig.task.datetime);
        QCOMPARE(rig.status(), status);
        QCOMPARE(rig.updateTimer.isActive(), !waiting);
        rig.logic().updateTimerTick();
        // The live view runs only while armed; a passed moment shows zeros.
        QCOMPARE(rig.countdown(), waiting ? QList<int>({0, 0, 0, 0}) : QList<int>({0, 1, 0, 0}));
        if (waiting)
            QCOMPARE(rig.status(), status);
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
        QVERIFY(rig.open());
        if (field < 0) {
            rig.userField(2, 1);
            rig.userField(3, 30);
        } else {
            rig.userField(field, value);
        }
        QCOMPARE(rig.pickers(), moment);
        QVERIFY(rig.status().startsWith(QStringLiteral("Execution datetime: ") + dateTimeText(toDayCount(moment))));
        QVERIFY(rig.status().endsWith(QStringLiteral(", now: ") + dateTimeText(rig.clock.moment)));
    }

    // A change of the warning seconds moves a typed moment to now plus the
    // countdown fields.
    void warningChangeMovesMoment() {
        DialogRig rig;
        QVERIFY(rig.open());
        rig.userPickers(QDate(2026, 6, 10), QTime(12, 0, 0));
        QCOMPARE(rig.countdown(), QList<int>({0, 2, 0, 0}));
        rig.clock.advance(600);
        rig.userField(0, 20);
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
        QVERIFY(rig.open());
        rig.userField(2, 5); // fields not yet zero
        rig.userPickers(moment.date(), moment.time());
        QCOMPARE(rig.countdown(), countdown);
        // The picker being edited is not overwritten by the fields it fills.
        QCOMPARE(rig.pickers(), moment);
        QVERIFY2(rig.status().startsWith(status), qPrintable(rig.status()));
        QVERIFY(rig.status().endsWith(dateTimeText(rig.clock.moment)));
    }

    void nowButton() {
        DialogRig rig;
        QVERIFY(rig.open());
        rig.userField(1, 3);
        rig.clock.advance(42);
        rig.click("SpeedButton1");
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
        QVERIFY(rig.open());
        rig.userPickers(moment.date(), moment.time());
        rig.userCommand(command);
        rig.click("bstart");
        QCOMPARE(rig.prompts.messages, QStringList{message});
        QVERIFY(!rig.task.enabled);
        QVERIFY(!rig.execTimer.isActive());
        QVERIFY(!rig.pending());
    }

    void startArms() {
        DialogRig rig;
        rig.task.disablewarning = true;
        rig.task.maxawaytime = 33;
        QVERIFY(rig.open());
        rig.userField(3, 5);
        rig.userCommand(QStringLiteral("  zol shutdown "));
        rig.userField(0, 4);
        rig.toggle("timer_waitidle");
        rig.toggle("timer_execdelayed");
        rig.click("bstart");
        QVERIFY(rig.prompts.messages.isEmpty());
        QCOMPARE(rig.task.command, QStringLiteral("  zol shutdown "));
        QCOMPARE(rig.task.datetime, toDayCount(at(10, 5, 0)));
        QCOMPARE(rig.task.warningtime, 4);
        QVERIFY(rig.task.enabled && rig.task.waitidle && rig.task.execdelayed);
        QVERIFY(!rig.task.disablewarning);
        QCOMPARE(rig.task.maxawaytime, 33);
        QVERIFY(rig.execTimer.isActive());
        QVERIFY(rig.images.statusVisible);
        QVERIFY(rig.pending());
        QCOMPARE(rig.status(), QStringLiteral("Action scheduled to ") + dateTimeText(rig.task.datetime));
        QVERIFY(rig.updateTimer.isActive());

        // The live view follows the armed task.
        rig.clock.advance(61);
        rig.logic().updateTimerTick();
        QCOMPARE(rig.countdown(), QList<int>({0, 0, 3, 59}));
        QCOMPARE(rig.status(), QStringLiteral("Exec datetime: ") + dateTimeText(rig.task.datetime) +
                                   QStringLiteral(" (00:03:59 left)"));
        QCOMPARE(rig.task.datetime, toDayCount(at(10, 5, 0)));

        // The engine reports the idle wait, then the cancel.
        rig.clock.advance(240);
        rig.execTimer.wake();
        QCOMPARE(rig.status(), QStringLiteral("Timer is done, waiting for CPU idle state..."));
        QVERIFY(rig.pending());
        QVERIFY(!rig.updateTimer.isActive());
        rig.click("bstop");
        QVERIFY(!rig.task.enabled);
        QVERIFY(!rig.pending());
        QCOMPARE(rig.status(), QStringLiteral("Timer disabled."));
        QCOMPARE(rig.idleWait.stops, 1);
    }

    void startAtThePresentMoment() {
        DialogRig rig;
        QVERIFY(rig.open());
        rig.userCommand(QStringLiteral("zol lock"));
        rig.click("bstart");
        QVERIFY(rig.prompts.messages.isEmpty());
        QVERIFY(rig.task.enabled);
    }

    void engineRunClearsDialog() {
        DialogRig rig;
        rig.task.warningtime = 0;
        QVERIFY(rig.open());
        rig.userField(4, 2);
        rig.userCommand(QStringLiteral("zol screenoff"));
        rig.click("bstart");
        rig.clock.advance(2.5);
        rig.execTimer.wake();
        QCOMPARE(rig.runner.started, QStringList{QStringLiteral("zol screenoff")});
        QVERIFY(!rig.pending());
        QCOMPARE(rig.status(), QStringLiteral("Timer disabled."));
    }

    // A task armed elsewhere (the command line, the session bus) while the
    // dialog is open shows there as one it armed itself, also over one it
    // shows armed.
    void armedElsewhereWhileOpen() {
        DialogRig rig;
        QVERIFY(rig.open());
        QVERIFY(!rig.pending());
        for (const char* command : {"zol hibernate", "zol sleep"}) {
            ScheduledTask request;
            request.command = QLatin1String(command);
            request.datetime = toDayCount(at(11, 30, 0));
            request.warningtime = 7;
            request.waitidle = true;
            rig.engine.startTask(request);
            QVERIFY(rig.pending());
            QCOMPARE(rig.command(), QLatin1String(command));
            QCOMPARE(rig.warning(), 7);
            QVERIFY(rig.waitIdle());
            QCOMPARE(rig.pickers(), at(11, 30, 0));
            QCOMPARE(rig.status(), QStringLiteral("Action scheduled to ") + dateTimeText(request.datetime));
            QVERIFY(rig.updateTimer.isActive());
        }
        rig.click("bstop");
        QVERIFY(!rig.pending());
    }

    void otherHandlers() {
        DialogRig rig;
        QVERIFY(rig.open());
        rig.userCommand(QStringLiteral("zol lock"));
        rig.click("bopenexe");
        QCOMPARE(rig.command(), QStringLiteral("zol lock"));
        rig.prompts.picked = QStringLiteral("/usr/bin/xterm");
        rig.click("bopenexe");
        QCOMPARE(rig.command(), QStringLiteral("/usr/bin/xterm"));
        rig.prompts.picked = QStringLiteral("/opt/My Tools/run.sh");
        rig.click("bopenexe");
        QCOMPARE(rig.command(), QStringLiteral("\"/opt/My Tools/run.sh\""));
        rig.prompts.picked = QStringLiteral("/usr/bin/xterm");
        rig.click("bopenexe");

        rig.click("btestexe");
        QCOMPARE(rig.runner.started, QStringList{QStringLiteral("/usr/bin/xterm")});
        QCOMPARE(QApplication::activeWindow(), rig.dialog.get());
        QVERIFY(!rig.task.enabled);

        rig.click("timerhelper");
        QCOMPARE(rig.prompts.messages,
                 QStringList{"'Countdown' section doesn't show actual timer values, it only helps to calculate "
                             "execution date and time. Make sure you understand that ZOL Timer works with execution "
                             "date and time values only!"});

        QTest::keyClick(rig.dialog.get(), Qt::Key_F2);
        QTest::keyClick(rig.dialog.get(), Qt::Key_F1);
        QCOMPARE(rig.prompts.helpTopics, QStringList{"::/timer.htm"});

        rig.click("bclose");
        QVERIFY(!rig.dialog->isVisible());
        QCOMPARE(rig.dialog->result(), int(QDialog::Accepted));
        QVERIFY(!rig.task.enabled);
    }
};

static RegisterTest<TestTimerLogic> registered;
#include "tst_timerlogic.moc"

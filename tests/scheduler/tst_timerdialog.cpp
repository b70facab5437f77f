#include "scheduler/scheduler.h"
#include "scheduler/timerdialog.h"
#include "tests/scheduler/enginerig.h"
#include "tests/support/testrunner.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

using FormRig = EngineRig;

// The timer dialog's window: its controls and how keys and edits reach the
// behaviour.
class TimerDialogTest : public QObject {
    Q_OBJECT
private slots:
    void controls() {
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, {"zol shutdown", "zol restart"});
        QCOMPARE(form.windowTitle(), QStringLiteral("ZOL Timer Configuration"));
        QCOMPARE(form.timerconfig->title(), QStringLiteral(" Timer configuration "));
        QCOMPARE(form.timer_action->count(), 2);
        QVERIFY(form.timer_action->isEditable());
        QCOMPARE(form.timer_action->maxVisibleItems(), 20);
        struct Range {
            QSpinBox* box;
            int maximum;
        };
        for (Range r : {Range{form.timer_warning, 9999999}, Range{form.timer_days, 9999999},
                        Range{form.timer_hours, 23}, Range{form.timer_minutes, 59}, Range{form.timer_seconds, 59}}) {
            QCOMPARE(r.box->minimum(), 0);
            QCOMPARE(r.box->maximum(), r.maximum);
        }
        QCOMPARE(form.timer_warning->value(), 10);
        QCOMPARE(form.bopenexe->toolTip(), QStringLiteral("Look for exe or cmd file"));
        QCOMPARE(form.btestexe->toolTip(), QStringLiteral("Test right now"));
        QCOMPARE(form.timerhelper->text(), QStringLiteral("[?]"));
        QCOMPARE(form.timerhelper->toolTip(), QStringLiteral("Click here to read important information!"));
        QCOMPARE(form.SpeedButton1->text(), QStringLiteral("now"));
        QCOMPARE(form.bstart->text(), QStringLiteral("Start Timer"));
        QCOMPARE(form.bstop->text(), QStringLiteral("Stop Timer"));
        QCOMPARE(form.bclose->text(), QStringLiteral("Close this window"));
        QVERIFY(form.bclose->isDefault());
        QVERIFY(form.bstart->isEnabled() && !form.bstop->isEnabled());
        QCOMPARE(form.timerStatusBar->currentMessage(), QStringLiteral("Timer disabled."));
        QVERIFY(form.width() >= 721 && form.height() >= 332);
        QCOMPARE(form.focusWidget(), form.timer_hours);
        QCOMPARE(form.timer_time->displayFormat(), QStringLiteral("HH:mm:ss"));

        QList<QWidget*> order{form.timer_action,   form.timer_warning,     form.timer_days, form.timer_hours,
                              form.timer_minutes,  form.timer_seconds,     form.timer_date, form.timer_time,
                              form.timer_waitidle, form.timer_execdelayed, form.bstart,     form.bstop,
                              form.bclose};
        form.show();
        for (int i = 1; i < order.size(); ++i) {
            QWidget* next = order[i - 1];
            do
                next = next->nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus || next->focusProxy() != nullptr);
            QCOMPARE(next, order[i]);
        }
    }

    // Each control is told apart by a screen reader, by its label or a
    // name of its own, instead of all reading the group box's title.
    void accessibleNames_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("command line") << "timer_action" << "Command line";
        QTest::newRow("warning") << "timer_warning" << "Show warning";
        QTest::newRow("days") << "timer_days" << "Countdown days";
        QTest::newRow("hours") << "timer_hours" << "Countdown hours";
        QTest::newRow("minutes") << "timer_minutes" << "Countdown minutes";
        QTest::newRow("seconds") << "timer_seconds" << "Countdown seconds";
        QTest::newRow("date") << "timer_date" << "Execution date";
        QTest::newRow("time") << "timer_time" << "Execution time";
        QTest::newRow("open") << "bopenexe" << "Look for exe or cmd file";
        QTest::newRow("test") << "btestexe" << "Test right now";
        QTest::newRow("now") << "SpeedButton1" << "Execution date and time now";
        QTest::newRow("wait for idle") << "timer_waitidle" << "Execute only when computer is idle";
    }
    void accessibleNames() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, {});
        auto* widget = form.findChild<QWidget*>(control);
        QVERIFY(widget);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), name);
    }

    void userEditsReachTheBehaviour() {
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, {});
        form.timer_hours->setValue(2);
        QCOMPARE(form.timer_time->time(), QTime(12, 0, 0));
        QCOMPARE(form.timer_date->date(), QDate(2026, 6, 10));
        // A picker with the focus is edited by the user: the fields follow,
        // the picker keeps what was typed.
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.timer_time->setFocus(Qt::TabFocusReason);
        QVERIFY(form.behaviour().suppressCalc);
        form.timer_time->setTime(QTime(13, 4, 5));
        QCOMPARE(form.timer_hours->value(), 3);
        QCOMPARE(form.timer_minutes->value(), 4);
        QCOMPARE(form.timer_seconds->value(), 5);
        QCOMPARE(form.timer_time->time(), QTime(13, 4, 5));
        form.timer_minutes->setFocus(Qt::TabFocusReason);
        QVERIFY(!form.behaviour().suppressCalc);
        // Leaving the picker, the countdown calculates again.
        form.timer_minutes->setValue(0);
        QCOMPARE(form.timer_time->time(), QTime(13, 0, 5));
    }

    void escapeAndEnter() {
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, {});
        form.show();
        // No task: Escape does nothing, the dialog stays open.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());

        form.timer_action->setEditText(QStringLiteral("zol lock"));
        form.timer_minutes->setValue(5);
        form.bstart->click();
        QVERIFY(rig.task.enabled);
        QVERIFY(!form.timerconfig->isEnabled() && !form.bstart->isEnabled() && form.bstop->isEnabled());
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!rig.task.enabled);
        QVERIFY(form.isVisible());
        QCOMPARE(form.timerStatusBar->currentMessage(), QStringLiteral("Timer disabled."));

        // Enter presses the default button, "Close this window".
        QTest::keyClick(form.timer_warning, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    void f1FromAnyControl() {
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, {});
        QTest::keyClick(form.timer_days, Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(form.timer_action, Qt::Key_F1);
        QCOMPARE(rig.prompts.helptopics, QStringList({"::/timer.htm", "::/timer.htm"}));
    }

    // The main window opens the dialog only when none is open.
    void openedOnlyOnce() {
        FormRig rig;
        int opened = 0;
        QTimer::singleShot(0, [&] {
            auto* open = qobject_cast<TimerDialog*>(QApplication::activeModalWidget());
            QVERIFY(open);
            ++opened;
            // A second opening while it is open returns at once.
            openTimerDialog(rig.engine, rig.clock, rig.runner, {});
            open->bclose->click();
        });
        openTimerDialog(rig.engine, rig.clock, rig.runner, {"zol lock"});
        QCOMPARE(opened, 1);
        QCOMPARE(rig.engine.openDialog(), nullptr);
    }
};

static RegisterTest<TimerDialogTest> registered;
#include "tst_timerdialog.moc"

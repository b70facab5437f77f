// SPDX-License-Identifier: GPL-3.0-or-later

#include "scheduler/scheduler.h"
#include "scheduler/timerdialog.h"
#include "tests/scheduler/enginerig.h"
#include "tests/support/accessiblenames.h"
#include "tests/support/testrunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

// The engine rig with the live view's tick as a fake.
struct FormRig : EngineRig {
    FakeIntervalTimer updateTimer;
};

// The application's style, counting the group boxes it draws.
class GroupBoxCounter : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override {
        if (control == CC_GroupBox)
            ++drawn;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    mutable int drawn = 0;
};

// The timer dialog's window: its controls and how keys and edits reach the
// behaviour.
class TestTimerDialog : public QObject {
    Q_OBJECT
private slots:
    void controls() {
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, rig.updateTimer,
                         {"zol shutdown", "zol restart"});
        QCOMPARE(form.windowTitle(), QStringLiteral("ZOL Timer Configuration"));
        QCOMPARE(form.configGroup->title(), QStringLiteral(" Timer configuration "));
        QCOMPARE(form.commandBox->count(), 2);
        QVERIFY(form.commandBox->isEditable());
        QCOMPARE(form.commandBox->maxVisibleItems(), 20);
        struct Range {
            QSpinBox* box;
            int maximum;
        };
        for (Range r : {Range{form.warningBox, 9999999}, Range{form.daysBox, 9999999}, Range{form.hoursBox, 23},
                        Range{form.minutesBox, 59}, Range{form.secondsBox, 59}}) {
            QCOMPARE(r.box->minimum(), 0);
            QCOMPARE(r.box->maximum(), r.maximum);
        }
        QCOMPARE(form.warningBox->value(), 10);
        QCOMPARE(form.findProgramButton->toolTip(), QStringLiteral("Look for exe or cmd file"));
        QCOMPARE(form.testProgramButton->toolTip(), QStringLiteral("Test right now"));
        QCOMPARE(form.helpLink->text(), QStringLiteral("[?]"));
        QCOMPARE(form.helpLink->toolTip(), QStringLiteral("Click here to read important information!"));
        QCOMPARE(form.nowButton->text(), QStringLiteral("now"));
        QCOMPARE(form.startButton->text(), QStringLiteral("Start Timer"));
        QCOMPARE(form.stopButton->text(), QStringLiteral("Stop Timer"));
        QCOMPARE(form.closeButton->text(), QStringLiteral("Close this window"));
        QVERIFY(form.closeButton->isDefault());
        QVERIFY(form.startButton->isEnabled() && !form.stopButton->isEnabled());
        QCOMPARE(form.timerStatusBar->currentMessage(), QStringLiteral("Timer disabled."));
        QVERIFY(form.width() >= 721 && form.height() >= 332);
        QCOMPARE(form.focusWidget(), form.hoursBox);
        QCOMPARE(form.timePicker->displayFormat(), QStringLiteral("HH:mm:ss"));

        // The design's order, with the glyph buttons and the link where they stand.
        QList<QWidget*> order{form.commandBox,  form.findProgramButton, form.testProgramButton, form.warningBox,
                              form.daysBox,     form.hoursBox,          form.minutesBox,        form.secondsBox,
                              form.helpLink,    form.datePicker,        form.timePicker,        form.nowButton,
                              form.waitIdleBox, form.execDelayedBox,    form.waitForBox,        form.startButton,
                              form.stopButton,  form.closeButton};
        form.show();
        for (int i = 1; i < order.size(); ++i) {
            QWidget* next = order[i - 1];
            do
                next = next->nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus || next->focusProxy() != nullptr || !next->isVisible());
            QCOMPARE(next, order[i]);
        }
    }

    // The glyph buttons and the "[?]" link by keyboard alone: Tab reaches
    // each from the control before it, and a key presses it.
    void glyphControlsByKeyboard_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("done");
        QTest::newRow("open") << "bopenexe"
                              << "timer_action" << int(Qt::Key_Space) << "picked";
        QTest::newRow("test") << "btestexe"
                              << "bopenexe" << int(Qt::Key_Space) << "started";
        QTest::newRow("[?] by Space") << "timerhelper"
                                      << "timer_seconds" << int(Qt::Key_Space) << "message";
        QTest::newRow("[?] by Enter") << "timerhelper"
                                      << "timer_seconds" << int(Qt::Key_Return) << "message";
        QTest::newRow("now") << "SpeedButton1"
                             << "timer_time" << int(Qt::Key_Space) << "now";
    }
    void glyphControlsByKeyboard() {
        QFETCH(QString, control);
        QFETCH(QString, previous);
        QFETCH(int, key);
        QFETCH(QString, done);
        FormRig rig;
        rig.prompts.picked = QStringLiteral("/usr/bin/xterm");
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, rig.updateTimer, {});
        form.commandBox->setEditText(QStringLiteral("zol restart"));
        form.datePicker->setDate(QDate(2030, 1, 1));
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget* before = form.findChild<QWidget*>(previous);
        before->setFocus(Qt::TabFocusReason);
        // Tab in a date or time picker first goes through its sections.
        for (int sections = 3; sections > 0 && QApplication::focusWidget() == before; --sections)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), control);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(form.isVisible());
        if (done == "picked")
            QCOMPARE(form.commandBox->currentText(), QStringLiteral("/usr/bin/xterm"));
        else if (done == "started")
            QCOMPARE(rig.runner.started, QStringList{QStringLiteral("zol restart")});
        else if (done == "message")
            QCOMPARE(rig.prompts.messages.size(), 1);
        else
            QCOMPARE(form.datePicker->date(), QDate(2026, 6, 10)); // the rig clock's day
    }

    // Each control is told apart by a screen reader, by its label or a
    // name of its own, instead of all reading the group box's title.
    void accessibleNames_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("command line") << "timer_action"
                                      << "Command line";
        QTest::newRow("warning") << "timer_warning"
                                 << "Show warning";
        QTest::newRow("days") << "timer_days"
                              << "Countdown days";
        QTest::newRow("hours") << "timer_hours"
                               << "Countdown hours";
        QTest::newRow("minutes") << "timer_minutes"
                                 << "Countdown minutes";
        QTest::newRow("seconds") << "timer_seconds"
                                 << "Countdown seconds";
        QTest::newRow("date") << "timer_date"
                              << "Execution date";
        QTest::newRow("time") << "timer_time"
                              << "Execution time";
        QTest::newRow("open") << "bopenexe"
                              << "Look for exe or cmd file";
        QTest::newRow("test") << "btestexe"
                              << "Test right now";
        QTest::newRow("now") << "SpeedButton1"
                             << "Execution date and time now";
        QTest::newRow("wait for idle") << "timer_waitidle"
                                       << "Execute only when computer is idle";
        QTest::newRow("help link") << "timerhelper"
                                   << "Click here to read important information!";
    }
    void accessibleNames() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, rig.updateTimer, {});
        auto* widget = form.findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(spokenName(widget), name);
    }
    // No control is left to the group box's title, with or without a task
    // (the group is disabled while one is pending).
    void controlsAreNamed_data() {
        QTest::addColumn<bool>("pending");
        QTest::newRow("no task") << false;
        QTest::newRow("task pending") << true;
    }
    void controlsAreNamed() {
        QFETCH(bool, pending);
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, {"zol shutdown"});
        // A combo box is named by its label, not by the command it holds.
        form.commandBox->setEditText(QStringLiteral("zol shutdown"));
        if (pending) {
            form.hoursBox->setValue(1);
            form.startButton->click();
            QVERIFY(!form.configGroup->isEnabled());
        }
        VERIFY_CONTROLS_NAMED(&form);
    }

    void userEditsReachTheBehaviour() {
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, rig.updateTimer, {});
        form.hoursBox->setValue(2);
        QCOMPARE(form.timePicker->time(), QTime(12, 0, 0));
        QCOMPARE(form.datePicker->date(), QDate(2026, 6, 10));
        // A picker with the focus is edited by the user: the fields follow,
        // the picker keeps what was typed.
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.timePicker->setFocus(Qt::TabFocusReason);
        QVERIFY(form.behaviour().suppressCalc);
        form.timePicker->setTime(QTime(13, 4, 5));
        QCOMPARE(form.hoursBox->value(), 3);
        QCOMPARE(form.minutesBox->value(), 4);
        QCOMPARE(form.secondsBox->value(), 5);
        QCOMPARE(form.timePicker->time(), QTime(13, 4, 5));
        form.minutesBox->setFocus(Qt::TabFocusReason);
        QVERIFY(!form.behaviour().suppressCalc);
        // Leaving the picker, the countdown calculates again.
        form.minutesBox->setValue(0);
        QCOMPARE(form.timePicker->time(), QTime(13, 0, 5));
    }

    void escapeAndEnter() {
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, rig.updateTimer, {});
        form.show();
        // No task: Escape does nothing, the dialog stays open.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());

        form.commandBox->setEditText(QStringLiteral("zol lock"));
        form.minutesBox->setValue(5);
        form.startButton->click();
        QVERIFY(rig.task.enabled);
        QVERIFY(!form.configGroup->isEnabled() && !form.startButton->isEnabled() && form.stopButton->isEnabled());
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!rig.task.enabled);
        QVERIFY(form.isVisible());
        QCOMPARE(form.timerStatusBar->currentMessage(), QStringLiteral("Timer disabled."));

        // Enter presses the default button, "Close this window".
        QTest::keyClick(form.warningBox, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    void f1FromAnyControl() {
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, rig.updateTimer, {});
        QTest::keyClick(form.daysBox, Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(form.commandBox, Qt::Key_F1);
        QCOMPARE(rig.prompts.helpTopics, QStringList({"::/timer.htm", "::/timer.htm"}));
    }

    // A change inside the group box (the live view's seconds, a caret's
    // blink) repaints the group box below the control from its picture: the
    // style draws the frame and title again only when their look changes,
    // and the picture is what the style draws.
    void groupBoxDrawnOnce_data() {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("dark");     // the desktop's scheme is a dark one
        QTest::addColumn<bool>("switched"); // ... chosen while the dialog is open
        QTest::newRow("editable") << false << false << false;
        QTest::newRow("task pending") << true << false << false;
        QTest::newRow("editable, dark scheme") << false << true << false;
        QTest::newRow("dark scheme chosen while open") << false << true << true;
    }
    void groupBoxDrawnOnce() {
        QFETCH(bool, pending);
        QFETCH(bool, dark);
        QFETCH(bool, switched);
        auto* counter = new GroupBoxCounter;
        QApplication::setStyle(counter); // the application owns it
        const auto restore = qScopeGuard([before = QApplication::palette()] { QApplication::setPalette(before); });
        const auto darken = [] {
            QApplication::setPalette(QPalette(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a)));
        };
        if (dark && !switched)
            darken();
        FormRig rig;
        TimerDialog form(rig.engine, rig.clock, rig.runner, rig.prompts, rig.updateTimer, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (switched) {
            // The light picture is made first; the dark one must replace it.
            form.repaint();
            darken();
            QCoreApplication::processEvents(); // the scheme's change reaches the widgets
            QCOMPARE(form.configGroup->palette().color(QPalette::Window), QColor(0x2a, 0x2a, 0x2a));
        }
        form.configGroup->setEnabled(!pending);
        form.repaint();
        QVERIFY(counter->drawn > 0);
        counter->drawn = 0;
        for (int second = 1; second <= 3; ++second) {
            form.secondsBox->setValue(second);
            form.secondsBox->repaint();
        }
        QCOMPARE(counter->drawn, 0);

        QGroupBox plain(form.configGroup->title());
        plain.setFont(form.configGroup->font());
        plain.setEnabled(!pending);
        plain.resize(form.configGroup->size());
        // Over the window's colour, as on the screen; the picture's blend
        // rounds a translucent pixel by a step or two.
        QImage drawn(form.configGroup->size(), QImage::Format_RGB32);
        QImage expected = drawn;
        drawn.fill(form.palette().color(QPalette::Window));
        expected.fill(form.palette().color(QPalette::Window));
        form.configGroup->render(&drawn, {}, {}, {});
        plain.render(&expected, {}, {}, {});
        int furthest = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                furthest = std::max({furthest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                     std::abs(qBlue(a) - qBlue(b))});
            }
        QVERIFY2(furthest <= 3, qPrintable(QString::number(furthest)));
        QApplication::setStyle(QStringLiteral("Fusion"));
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
            open->closeButton->click();
        });
        openTimerDialog(rig.engine, rig.clock, rig.runner, {"zol lock"});
        QCOMPARE(opened, 1);
        QCOMPARE(TimerLogic::openDialog(), nullptr);
    }
};

static RegisterTest<TestTimerDialog> registered;
#include "tst_timerdialog.moc"

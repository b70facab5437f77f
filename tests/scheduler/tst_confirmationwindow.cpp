// SPDX-License-Identifier: GPL-3.0-or-later

#include "scheduler/confirmationwindow.h"
#include "tests/fakes/fakecpumeter.h"
#include "tests/support/accessiblenames.h"
#include "tests/support/testrunner.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

ScheduledTask taskWithWarning(const QString& command, int warningtime) {
    ScheduledTask task;
    task.command = command;
    task.warningtime = warningtime;
    return task;
}

QPushButton* button(QWidget& window, const char* name) {
    auto* found = window.findChild<QPushButton*>(QLatin1String(name));
    Q_ASSERT(found);
    return found;
}

} // namespace

// The confirmation window through its real controls, its count ticked by
// the test.
class TestConfirmationWindow : public QObject {
    Q_OBJECT
private slots:
    void countdown_data() {
        QTest::addColumn<int>("warningtime");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("one second") << 1 << QStringList{"OK (0)"};
        QTest::newRow("three seconds") << 3 << QStringList{"OK (2)", "OK (1)", "OK (0)"};
    }
    // "OK" until the first tick, then "OK (N-1)" ... "OK (0)", then the
    // window closes as confirmed at the next tick.
    void countdown() {
        QFETCH(int, warningtime);
        QFETCH(QStringList, captions);
        const ScheduledTask task = taskWithWarning(QStringLiteral("zol hibernate"), warningtime);
        FakeIntervalTimer timer;
        ConfirmationWindow window(task, timer);
        QVERIFY(!timer.isActive());
        window.show();
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("ecommand"))->text(), QStringLiteral("zol hibernate"));
        QPushButton* ok = button(window, "bok");
        QCOMPARE(window.focusWidget(), ok);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 1000);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        for (const QString& caption : captions) {
            window.countDown();
            QCOMPARE(ok->text(), caption);
            QVERIFY(window.isVisible());
        }
        window.countDown();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), ConfirmationWindow::kConfirmed);
        QVERIFY(!timer.isActive());
    }

    void buttons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "bok" << 1;
        QTest::newRow("Cancel") << "bcancel" << 2;
    }
    void buttons() {
        QFETCH(QString, name);
        QFETCH(int, result);
        const ScheduledTask task = taskWithWarning(QString(), 10);
        FakeIntervalTimer timer;
        ConfirmationWindow window(task, timer);
        window.show();
        QTest::mouseClick(button(window, name.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(!timer.isActive());
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), result);
    }

    void window() {
        const ScheduledTask task = taskWithWarning(QStringLiteral("zol shutdown"), 5);
        ConfirmationWindow form(task);
        QCOMPARE(form.windowTitle(), QStringLiteral("ZOL Timer Confirmation"));
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(form.size(), QSize(771, 133));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::red));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("ZOL timer is going to execute the following task:"));
        QCOMPARE(button(form, "bok")->geometry(), QRect(254, 80, 120, 25));
        QCOMPARE(button(form, "bcancel")->geometry(), QRect(390, 80, 120, 25));
        QVERIFY(button(form, "bok")->isDefault());
        QVERIFY(form.findChild<QLineEdit*>(QStringLiteral("ecommand"))->isReadOnly());
    }

    // While it counts down too: "OK (N)" is still a name.
    void controlsAreNamed() {
        const ScheduledTask task = taskWithWarning(QStringLiteral("zol shutdown"), 5);
        FakeIntervalTimer timer;
        ConfirmationWindow form(task, timer);
        form.show();
        form.countDown();
        VERIFY_CONTROLS_NAMED(&form);
    }

    void keysAndCountdownClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter confirms") << int(Qt::Key_Return) << 1;
        QTest::newRow("Escape refuses") << int(Qt::Key_Escape) << 2;
        QTest::newRow("the count runs out") << 0 << 1;
    }
    void keysAndCountdownClose() {
        QFETCH(int, key);
        QFETCH(int, result);
        const ScheduledTask task = taskWithWarning(QStringLiteral("zol logoff"), 1);
        FakeIntervalTimer timer;
        ConfirmationWindow form(task, timer);
        QTimer::singleShot(0, &form, [&] {
            QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("ecommand"))->text(), QStringLiteral("zol logoff"));
            if (key)
                QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key(key));
            else {
                form.countDown();
                QCOMPARE(button(form, "bok")->text(), QStringLiteral("OK (0)"));
                form.countDown();
            }
        });
        QCOMPARE(form.exec(), result);
        QVERIFY(!timer.isActive());
    }
};

static RegisterTest<TestConfirmationWindow> registered;
#include "tst_confirmationwindow.moc"

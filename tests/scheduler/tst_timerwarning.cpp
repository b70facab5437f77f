#include "scheduler/timerwarning.h"
#include "scheduler/timerwarningform.h"
#include "tests/support/testrunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class RecordingWarningView : public TimerWarningView {
public:
    void bringtofront() override { ++broughttofront; }
    void setcommand(const QString& text) override { command = text; }
    void setokcaption(const QString& caption) override { okcaption = caption; }
    void focusok() override { okfocused = true; }
    void closewith(int result) override { results.append(result); }
    int broughttofront = 0;
    QString command;
    QString okcaption = QStringLiteral("OK");
    bool okfocused = false;
    QList<int> results;
};

} // namespace

class TimerWarningTest : public QObject {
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
        ScheduledTask task;
        task.command = QStringLiteral("zol hibernate");
        task.warningtime = warningtime;
        RecordingWarningView view;
        TimerWarning warning(task, view);
        warning.FormCreate();
        QCOMPARE(view.command, QStringLiteral("zol hibernate"));
        QVERIFY(view.okfocused);
        QCOMPARE(view.broughttofront, 1);
        QVERIFY(warning.confirmtimer.isActive());
        QCOMPARE(warning.confirmtimer.interval(), 1000);
        QCOMPARE(view.okcaption, QStringLiteral("OK"));
        for (const QString& caption : captions) {
            warning.confirmtimerTimer();
            QCOMPARE(view.okcaption, caption);
            QVERIFY(view.results.isEmpty());
        }
        warning.confirmtimerTimer();
        QCOMPARE(view.results, QList<int>{TimerWarning::mrOk});
        QVERIFY(!warning.confirmtimer.isActive());
    }

    void buttons_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << true << 1;
        QTest::newRow("Cancel") << false << 2;
    }
    void buttons() {
        QFETCH(bool, ok);
        QFETCH(int, result);
        ScheduledTask task;
        task.warningtime = 10;
        RecordingWarningView view;
        TimerWarning warning(task, view);
        warning.FormCreate();
        ok ? warning.bokClick() : warning.bcancelClick();
        QVERIFY(!warning.confirmtimer.isActive());
        QCOMPARE(view.results, QList<int>{result});
    }

    void window() {
        ScheduledTask task;
        task.command = QStringLiteral("zol shutdown");
        task.warningtime = 5;
        Ttimerwarningform form(task);
        QCOMPARE(form.windowTitle(), QStringLiteral("ZOL Timer Confirmation"));
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(form.size(), QSize(771, 133));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::red));
        QCOMPARE(form.Label1->text(), QStringLiteral("ZOL timer is going to execute the following task:"));
        QCOMPARE(form.bok->geometry(), QRect(254, 80, 120, 25));
        QCOMPARE(form.bcancel->geometry(), QRect(390, 80, 120, 25));
        QVERIFY(form.bok->isDefault());
        QVERIFY(form.ecommand->isReadOnly());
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
        ScheduledTask task;
        task.command = QStringLiteral("zol logoff");
        task.warningtime = 1;
        Ttimerwarningform form(task);
        QTimer::singleShot(0, &form, [&] {
            QCOMPARE(form.ecommand->text(), QStringLiteral("zol logoff"));
            if (key)
                QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key(key));
            else {
                form.behaviour().confirmtimerTimer();
                QCOMPARE(form.bok->text(), QStringLiteral("OK (0)"));
                form.behaviour().confirmtimerTimer();
            }
        });
        QCOMPARE(form.exec(), result);
        QVERIFY(!form.behaviour().confirmtimer.isActive());
    }
};

static RegisterTest<TimerWarningTest> registered;
#include "tst_timerwarning.moc"

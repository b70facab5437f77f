// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settingsstore.h"
#include "core/clock.h"
#include "mockbus.h"
#include "platform/processwatch.h"
#include "scheduler/tasktrigger.h"
#include "tests/support/notifysocket.h"
#include "tests/support/testrunner.h"
#include "tests/support/xtools.h"
#include "tests/support/xvfb.h"

#include <QDir>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>
#include <unistd.h>

namespace {

// Every match of `what` in the file at `path` replaced by `with`.
bool editFile(const QString& path, const QRegularExpression& what, const QString& with) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray content = QString::fromUtf8(file.readAll()).replace(what, with).toUtf8();
    file.resize(0);
    return file.write(content) == content.size();
}

// The tray program's own folders (settings, runtime, home) in a temporary
// folder, private buses with a mock notification daemon, and the program.
struct ProgramRig {
    MockBus bus{{QStringLiteral("notification_daemon")}};
    QTemporaryDir dir;
    SettingsLocations locations{dir.filePath(QStringLiteral("config/Brondel/ZOL.conf")),
                                dir.filePath(QStringLiteral("xdg/Brondel/ZOL.conf"))};
    NotifySocket manager; // hears the program say it is up
    QProcess zol;
    SystemClock clock;
    Settings params;
    ScheduledTask task;
    QString locale;            // LC_ALL and LANG of the program, when set (messages: English)
    QProcessEnvironment extra; // more variables for the program

    ProgramRig() { defaultParams(params, task, clock.now()); }

    // `task` for `command`, armed `secondsAhead` from now, without a warning.
    void armTask(const QString& command, double secondsAhead) {
        task.command = command;
        task.datetime = clock.now() + secondsAhead / 86400.0;
        task.enabled = true;
        task.warningtime = 0;
    }
    // The task in the settings file now.
    ScheduledTask storedTask() const {
        Settings storedParams;
        ScheduledTask stored;
        defaultParams(storedParams, stored, clock.now());
        SettingsStore(locations).loadSettings(storedParams, stored, clock.now());
        return stored;
    }

    // Empty when the buses run and the folders are there, else why not.
    QString prepare() {
        if (!bus.isRunning())
            return bus.errorText();
        if (!dir.isValid())
            return QStringLiteral("no temporary folder");
        if (!manager.isOpen())
            return QStringLiteral("no notification socket");
        for (const char* sub : {"config", "xdg", "run", "home"})
            if (!QDir(dir.path()).mkpath(QLatin1String(sub)))
                return QStringLiteral("cannot make ") + QLatin1String(sub);
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return {};
    }
    // `params` and `task` as an earlier run saved them.
    bool store() const { return SettingsStore(locations).saveSettingsTo(locations.user, params, task); }
    // The stored moment's text replaced by `text`, as another locale wrote it.
    bool storeMomentText(const QString& text) const {
        static const QRegularExpression line(QStringLiteral("^timer_datetime=.*$"),
                                             QRegularExpression::MultilineOption);
        return editFile(locations.user, line, QStringLiteral("timer_datetime=") + text);
    }
    // `display`: the program on that X server instead of offscreen.
    bool start(const QProcessEnvironment& display = {}) {
        QProcessEnvironment env = bus.environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("xdg")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!locale.isEmpty()) {
            env.insert(QStringLiteral("LC_ALL"), locale);
            env.insert(QStringLiteral("LANG"), locale);
            // The formats of the locale, the balloons in English as the
            // checks read them (LANGUAGE comes first for messages).
            env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        }
        if (display.contains(QStringLiteral("DISPLAY"))) {
            env.insert(QStringLiteral("DISPLAY"), display.value(QStringLiteral("DISPLAY")));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        for (const QString& name : extra.keys())
            env.insert(name, extra.value(name));
        manager.addTo(env);
        zol.setProcessEnvironment(env);
        zol.setProcessChannelMode(QProcess::ForwardedChannels);
        zol.start(QStringLiteral(ZOL_EXECUTABLE), {});
        return zol.waitForStarted();
    }
    // SIGTERM, and whether the program took its way out: status 0, and the
    // settings saved once more (a line taken out of the file before is back).
    bool endedThroughItsWayOut() {
        static const QRegularExpression line(QStringLiteral("^ss_pretime=.*\\n"), QRegularExpression::MultilineOption);
        if (!editFile(locations.user, line, QString()))
            return false;
        QFile file(locations.user);
        zol.terminate();
        if (!zol.waitForFinished(10000)) {
            zol.kill();
            zol.waitForFinished();
            return false;
        }
        return zol.exitStatus() == QProcess::NormalExit && zol.exitCode() == 0 && file.open(QIODevice::ReadOnly) &&
               file.readAll().contains("\nss_pretime=");
    }
};

int linesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

// A private X server with a window manager, for the program's windows.
struct Desktop {
    XvfbServer x;
    QProcessEnvironment display = x.environment();
    WindowManager wm{display};

    // Empty when the tools it needs are installed, else which is not.
    static QString missingTool() {
        for (const char* tool : {"openbox", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
        return {};
    }
    // Empty when the server and the window manager run, else why not.
    QString problem() const {
        if (!x.isRunning())
            return x.errorText();
        return wm.isRunning() ? QString() : wm.errorText();
    }
    // The first visible window called `name`, or empty.
    QString visibleWindow(const QString& name) const {
        return xTool(display, QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", u'^' + name + u'$'})
            .section(u'\n', 0, 0)
            .trimmed();
    }
};

} // namespace

// The real tray program, offscreen, on private buses with a mock
// notification daemon, started with a task stored by an earlier run a few
// seconds ahead (or already past) whose command writes a file.
class TestSchedulerEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void storedTask_data() {
        QTest::addColumn<int>("secondsahead");
        QTest::addColumn<bool>("waitidle");
        QTest::addColumn<bool>("cpumeter");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("balloons");
        QTest::addColumn<bool>("runs");
        const QString touch = QStringLiteral("/usr/bin/touch");
        const QString execution = QStringLiteral("ZOL Timer execution.");
        const QString idle = QStringLiteral("ZOL Timer execution (cpuidle handler).");
        QTest::newRow("on time") << 3 << false << true << touch << QStringList{execution} << true;
        QTest::newRow("late within the grace time") << -120 << false << true << touch << QStringList{execution} << true;
        QTest::newRow("late beyond the grace time")
            << -420 << false << true << touch << QStringList{"ZOL Timer expired and won't run!"} << false;
        QTest::newRow("waits for idle, meter window")
            << 2 << true << true << touch << QStringList{idle, execution} << true;
        QTest::newRow("waits for idle, no meter window")
            << 2 << true << false << touch << QStringList{idle, execution} << true;
        QTest::newRow("command that cannot start")
            << 2 << false << true << QStringLiteral("/nonexistent/quellwatt-none") << QStringList{execution} << false;
    }
    void storedTask() {
        QFETCH(int, secondsahead);
        QFETCH(bool, waitidle);
        QFETCH(bool, cpumeter);
        QFETCH(QString, program);
        QFETCH(QStringList, balloons);
        QFETCH(bool, runs);

        ProgramRig rig;
        const QString problem = rig.prepare();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        MockBus& bus = rig.bus;
        QProcess& zol = rig.zol;
        const QString ran = rig.dir.filePath(QStringLiteral("ran"));

        rig.params.idle_cpumeterenable = cpumeter;
        rig.params.idle_testperiod = 2;
        rig.params.idle_maxcpu = 101; // any load counts as idle
        rig.armTask(program + u' ' + ran, secondsahead);
        rig.task.waitidle = waitidle;
        QVERIFY(rig.store());
        QVERIFY(rig.start());

        QStringList titles;
        auto notified = [&] {
            titles.clear();
            static const QRegularExpression notify(
                QStringLiteral("^Notify \\[\"[^\"]*\", \\d+, \"[^\"]*\", \"([^\"]*)\""));
            for (const QString& call : bus.calls(QStringLiteral("notification_daemon"))) {
                QRegularExpressionMatch m = notify.match(call);
                if (m.hasMatch() && m.captured(1).startsWith(QStringLiteral("ZOL Timer")))
                    titles.append(m.captured(1));
            }
            return titles.size() >= balloons.size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(notified(), 30000);
        QCOMPARE(titles, balloons);
        if (runs)
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 10000);
        else
            QVERIFY(!QFile::exists(ran));
        const QStringList calls = bus.calls(QStringLiteral("notification_daemon"));
        const QString last = calls.filter(balloons.constLast()).constLast();
        const int timeout = balloons.constLast().contains(u"expired") ? 8000 : 3000;
        QVERIFY2(last.endsWith(QStringLiteral(", %1]").arg(timeout)), qPrintable(last));
        // The program keeps running after the task, whatever became of it.
        QCOMPARE(zol.state(), QProcess::Running);
        QVERIFY(rig.endedThroughItsWayOut());
    }

    // A task that ran is cleared in the settings file before its command
    // starts: the program killed right after the run (kill -9, no final
    // save) and started again does not run it a second time.
    void killedAfterTheRun() {
        ProgramRig rig;
        const QString problem = rig.prepare();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QProcess& zol = rig.zol;
        const QString runs = rig.dir.filePath(QStringLiteral("runs"));
        rig.armTask(QStringLiteral("/bin/sh -c \"echo ran >> '%1'\"").arg(runs), 1);
        QVERIFY(rig.store());
        QVERIFY(rig.start());
        QTRY_COMPARE_WITH_TIMEOUT(rig.manager.times("READY=1"), 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(linesOf(runs), 1, 20000);
        zol.kill();
        QVERIFY(zol.waitForFinished(5000));

        QVERIFY(!rig.storedTask().enabled);
        QCOMPARE(rig.storedTask().command, rig.task.command);

        // The next start, ended once it is up (its settings read, its task
        // resumed): a task it found armed would run at once or, ended before
        // that, be saved armed again by the way out; either shows.
        zol.start(QStringLiteral(ZOL_EXECUTABLE), {});
        QVERIFY(zol.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(rig.manager.times("READY=1"), 2, 15000);
        QVERIFY(rig.endedThroughItsWayOut());
        QCOMPARE(linesOf(runs), 1);
        QVERIFY(!rig.storedTask().enabled);
    }

    // A task that ends without running has ended as one that ran has: the
    // cleared task is in the settings file at once, so the program killed
    // then (kill -9, no final save) does not find it armed, or waiting for
    // an idle CPU, again at the next start and run it.
    void endedThenKilled_data() {
        QTest::addColumn<int>("warningtime");
        QTest::addColumn<bool>("waitidle");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("gesture"); // xdotool's words, "%w" for the window
        QTest::newRow("refused in its confirmation") << 60 << false << QStringLiteral("ZOL Timer Confirmation")
                                                     << QStringList{"windowactivate", "--sync", "%w", "key", "Escape"};
        // "x" (bcancel) fills the right half of the meter's bottom row.
        QTest::newRow("cancelled with the CPU meter's x")
            << 0 << true << QStringLiteral("ZOL CPU METER")
            << QStringList{"mousemove", "--window", "%w", "74", "113", "click", "1"};
    }
    void endedThenKilled() {
        QFETCH(int, warningtime);
        QFETCH(bool, waitidle);
        QFETCH(QString, window);
        QFETCH(QStringList, gesture);
        if (const QString missing = Desktop::missingTool(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        ProgramRig rig;
        Desktop desktop;
        const QString problem = rig.prepare() + desktop.problem();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QProcess& zol = rig.zol;
        const QString ran = rig.dir.filePath(QStringLiteral("ran"));
        rig.params.idle_testperiod = 3600; // no test period ends during the test
        rig.armTask(QStringLiteral("/usr/bin/touch ") + ran, 1);
        rig.task.warningtime = warningtime;
        rig.task.waitidle = waitidle;
        QVERIFY(rig.store());
        QVERIFY(rig.start(desktop.display));

        QString shown;
        QTRY_VERIFY_WITH_TIMEOUT(!(shown = desktop.visibleWindow(window)).isEmpty(), 20000);
        QVERIFY(rig.storedTask().enabled);
        gesture.replaceInStrings(QStringLiteral("%w"), shown);
        xTool(desktop.display, QStringLiteral("xdotool"), gesture);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.storedTask().enabled, 20000);
        zol.kill();
        QVERIFY(zol.waitForFinished(5000));
        QCOMPARE(rig.storedTask().command, rig.task.command);
        QVERIFY(!QFile::exists(ran));
    }
};

// The real tray program started under another locale than its task was
// armed under (a ctest entry of its own, beside the class above).
class TestSchedulerLocaleEndToEnd : public QObject {
    Q_OBJECT
private slots:
    // The task's moment as text of the locale it was armed under, the
    // program started under another: a text that does not read there never
    // runs the task (once it ran at once, its moment taken as "now"), the
    // task stays disabled in the file, and a balloon names the value; the
    // locale-free forms run the task on time under any locale.
    void momentFromAnotherLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text"); // %1: a moment two seconds ahead
        QTest::addColumn<QString>("balloon");
        const QString disabled = QStringLiteral("ZOL Timer disabled!");
        const QString execution = QStringLiteral("ZOL Timer execution.");
        QTest::newRow("armed under de_DE, started under en_US") << "en_US.UTF-8"
                                                                << "04.01.2027 09:00:00" << disabled;
        QTest::newRow("armed under en_US, started under de_DE") << "de_DE.UTF-8"
                                                                << "1/4/2027 9:00:00 AM" << disabled;
        QTest::newRow("ISO 8601, started under de_DE") << "de_DE.UTF-8"
                                                       << "%1" << execution;
        QTest::newRow("C locale's form, started under en_US") << "en_US.UTF-8"
                                                              << "%1" << execution;
    }
    void momentFromAnotherLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, balloon);
        ProgramRig rig;
        const QString problem = rig.prepare();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString ran = rig.dir.filePath(QStringLiteral("ran"));
        rig.armTask(QStringLiteral("/usr/bin/touch ") + ran, 2);
        QVERIFY(rig.store());
        const QDateTime soon = QDateTime::currentDateTime().addSecs(2);
        text = text.arg(QString::fromLatin1(QTest::currentDataTag()).startsWith(u'I')
                            ? soon.toString(Qt::ISODate)
                            : QLocale::c().toString(soon, QStringLiteral("d MMM yyyy HH:mm:ss")));
        QVERIFY(rig.storeMomentText(text));
        rig.locale = locale;
        QVERIFY(rig.start());

        QString shown;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(shown =
                  rig.bus.calls(QStringLiteral("notification_daemon")).filter(QStringLiteral("ZOL Timer")).join(u'\n'))
                 .isEmpty(),
            20000);
        QVERIFY2(shown.contains(balloon), qPrintable(shown));
        if (balloon == u"ZOL Timer disabled!") {
            QVERIFY2(shown.contains(text), qPrintable(shown));
            QVERIFY(!rig.storedTask().enabled);
            QTRY_COMPARE_WITH_TIMEOUT(rig.manager.times("READY=1"), 1, 15000);
            QVERIFY(rig.endedThroughItsWayOut());
            QVERIFY(!QFile::exists(ran));
            QVERIFY(!rig.storedTask().enabled);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 10000);
            QVERIFY(rig.endedThroughItsWayOut());
        }
    }
};

// The real tray program with a task due at once that then waits for an
// event of the system: a process the test ends, UPower's battery level, the
// network counters of a file of the test's.
class TestTriggersEndToEnd : public QObject {
    Q_OBJECT
private:
    // The rig started with `task` due in a second; returns once the stored
    // task says it waits.
    static bool startWaiting(ProgramRig& rig, const QProcessEnvironment& display = {}) {
        rig.task.warningtime = 0;
        if (!rig.store() || !rig.start(display))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (!rig.storedTask().waiting && waited.elapsed() < 20000)
            QTest::qWait(100);
        return rig.storedTask().waiting;
    }
    static bool stopped(ProgramRig& rig) {
        rig.zol.terminate();
        return rig.zol.waitForFinished(10000);
    }

private slots:
    // The child the test ends: the task runs within a second.
    void processEnds() {
        ProgramRig rig;
        const QString problem = rig.prepare();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QProcess child;
        child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
        QVERIFY(child.waitForStarted());
        const QString ran = rig.dir.filePath(QStringLiteral("ran"));
        rig.armTask(QStringLiteral("/usr/bin/touch ") + ran, 1);
        setTaskTrigger(rig.task, TaskTrigger::ProcessEnd);
        rig.task.waitpid = int(child.processId());
        rig.task.waitprocess = QStringLiteral("sleep");
        rig.task.waitstart = QString::fromStdString(platform::processStart(rig.task.waitpid));
        QVERIFY(startWaiting(rig));
        QTest::qWait(500);
        QVERIFY(!QFile::exists(ran));
        QElapsedTimer ended;
        ended.start();
        child.kill();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 1000);
        qInfo("ran %lld ms after the process ended", static_cast<long long>(ended.elapsed()));
        child.waitForFinished();
        QTRY_VERIFY(!rig.storedTask().enabled);
        QVERIFY(!rig.storedTask().waiting);
        QVERIFY(stopped(rig));
    }

    // UPower's percentage lowered below the level, on battery: it runs.
    void batteryFalls() {
        ProgramRig rig;
        const QString problem = rig.prepare();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        MockBus battery({QStringLiteral("upower")});
        QVERIFY2(battery.isRunning(), qPrintable(battery.errorText()));
        const QString device = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
        const auto setDevice = [&](const char* property, const QString& value) {
            return battery.call(
                MockBus::Bus::System, QStringLiteral("org.freedesktop.UPower"), device,
                QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                QStringLiteral("('org.freedesktop.UPower.Device', '%1', <%2>)").arg(QLatin1String(property), value));
        };
        for (const auto& [property, value] : {std::pair{"Type", "uint32 2"}, std::pair{"State", "uint32 2"},
                                              std::pair{"IsPresent", "true"}, std::pair{"Percentage", "50.0"}})
            QVERIFY(!setDevice(property, QLatin1String(value)).startsWith(u"error"));
        QVERIFY(!battery
                     .call(MockBus::Bus::System, QStringLiteral("org.freedesktop.UPower"),
                           QStringLiteral("/org/freedesktop/UPower"),
                           QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                           QStringLiteral("('org.freedesktop.UPower', 'OnBattery', <true>)"))
                     .startsWith(u"error"));
        const QString ran = rig.dir.filePath(QStringLiteral("ran"));
        rig.armTask(QStringLiteral("/usr/bin/touch ") + ran, 1);
        setTaskTrigger(rig.task, TaskTrigger::BatteryLow);
        rig.task.waitbattery = 20;
        rig.extra.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), battery.address(MockBus::Bus::System));
        QVERIFY(startWaiting(rig));
        QTest::qWait(500);
        QVERIFY(!QFile::exists(ran));
        QVERIFY(!setDevice("Percentage", QStringLiteral("19.0")).startsWith(u"error"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 5000);
        QVERIFY(stopped(rig));
    }

    // The network counters of the test's file stand still: quiet, it runs.
    void networkQuiet() {
        ProgramRig rig;
        const QString problem = rig.prepare();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString counters = rig.dir.filePath(QStringLiteral("dev"));
        QFile file(counters);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Inter-|   Receive |  Transmit\n face |bytes packets|bytes\n"
                   "  eth0: 5000000 1 0 0 0 0 0 0 7000000 1 0 0 0 0 0 0\n");
        file.close();
        rig.extra.insert(QStringLiteral("ZOL_NET_DEV"), counters);
        const QString ran = rig.dir.filePath(QStringLiteral("ran"));
        rig.armTask(QStringLiteral("/usr/bin/touch ") + ran, 1);
        setTaskTrigger(rig.task, TaskTrigger::NetworkQuiet);
        rig.task.waitkibps = 10;
        rig.task.waitquiet = 5;
        QVERIFY(startWaiting(rig));
        QVERIFY(!QFile::exists(ran));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 15000);
        QVERIFY(stopped(rig));
    }
};

// The real tray program on a private X server, waiting for the user to be
// away: no input for the time runs the task, input before it does not.
class TestUserAwayEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void userAway_data() {
        QTest::addColumn<bool>("input");
        QTest::newRow("no input") << false;
        QTest::newRow("input before the time") << true;
    }
    void userAway() {
        QFETCH(bool, input);
        if (const QString missing = Desktop::missingTool(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        ProgramRig rig;
        Desktop desktop;
        const QString problem = rig.prepare() + desktop.problem();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString ran = rig.dir.filePath(QStringLiteral("ran"));
        rig.armTask(QStringLiteral("/usr/bin/touch ") + ran, 2);
        rig.task.warningtime = 0;
        setTaskTrigger(rig.task, TaskTrigger::UserAway);
        rig.task.waitaway = 3;
        QVERIFY(rig.store());
        QVERIFY(rig.start(desktop.display));
        QElapsedTimer clock;
        clock.start();
        int step = 0;
        const auto move = [&] {
            ++step;
            xTool(desktop.display, QStringLiteral("xdotool"),
                  {"mousemove", QString::number(100 + step % 2 * 50), QStringLiteral("100")});
        };
        if (input) {
            // Input every second while the task comes due and waits, for
            // twice its time after the wait began.
            qint64 waitingSince = -1;
            while (clock.elapsed() < 30000) {
                move();
                QTest::qWait(1000);
                if (waitingSince < 0 && rig.storedTask().waiting)
                    waitingSince = clock.elapsed();
                if (waitingSince >= 0 && clock.elapsed() - waitingSince > 6000)
                    break;
            }
            QVERIFY(waitingSince >= 0);
            QVERIFY2(!QFile::exists(ran), "ran while the user was giving input");
        }
        // No more input: it runs once the time is over.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 20000);
        rig.zol.terminate();
        QVERIFY(rig.zol.waitForFinished(10000));
    }
};

// The real tray program without an X display, waiting for the user to be
// away on a compositor's idle notifications and on a mock logind's session.
class TestIdleHintEndToEnd : public QObject {
    Q_OBJECT
private slots:
    // In a Wayland session whose compositor offers ext-idle-notify-v1 (the
    // test's own, tests/support/idlecompositor.c): input keeps the task
    // waiting, its end lets it run.
    void waylandIdleNotify() {
        ProgramRig rig;
        const QString problem = rig.prepare();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QProcess compositor;
        QProcessEnvironment compositorEnv = QProcessEnvironment::systemEnvironment();
        compositorEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), rig.dir.filePath(QStringLiteral("run")));
        compositor.setProcessEnvironment(compositorEnv);
        compositor.start(QStringLiteral(ZOL_IDLECOMPOSITOR), {QStringLiteral("quellwatt-idle")});
        QVERIFY(compositor.waitForReadyRead(5000));
        QCOMPARE(compositor.readLine().trimmed(), QByteArray("ready"));
        const QString ran = rig.dir.filePath(QStringLiteral("ran"));
        rig.armTask(QStringLiteral("/usr/bin/touch ") + ran, 1);
        setTaskTrigger(rig.task, TaskTrigger::UserAway);
        rig.task.waitaway = 2;
        rig.task.warningtime = 0;
        rig.extra.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("quellwatt-idle"));
        rig.extra.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        QVERIFY(rig.store());
        QVERIFY(rig.start());
        QTRY_VERIFY_WITH_TIMEOUT(compositor.canReadLine() || compositor.waitForReadyRead(100), 20000);
        QCOMPARE(compositor.readLine().trimmed(), QByteArray("notification 2000"));
        for (int i = 0; i < 8; ++i) {
            ::kill(pid_t(compositor.processId()), SIGUSR1);
            QTest::qWait(500);
        }
        QVERIFY2(!QFile::exists(ran), "ran while input came");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 10000);
        rig.zol.terminate();
        QVERIFY(rig.zol.waitForFinished(10000));
        compositor.terminate();
        QVERIFY(compositor.waitForFinished(5000));
    }

    // Without an X display (as in a Wayland session) the session's idle
    // hint from logind tells: the task waits while it is clear and runs
    // the time after the moment it was set.
    void logindIdleHint() {
        ProgramRig rig;
        const QString problem = rig.prepare();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        MockBus logind({QStringLiteral("logind")});
        QVERIFY2(logind.isRunning(), qPrintable(logind.errorText()));
        const QString service = QStringLiteral("org.freedesktop.login1");
        QVERIFY(!logind
                     .call(MockBus::Bus::System, service, QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.DBus.Mock.AddSession"),
                           QStringLiteral("('auto', 'seat0', uint32 %1, 'user', true)").arg(getuid()))
                     .startsWith(u"error"));
        const QString session = QStringLiteral("/org/freedesktop/login1/session/auto");
        const auto setSession = [&](const QString& property, const QString& value) {
            return logind.call(MockBus::Bus::System, service, session,
                               QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                               QStringLiteral("('org.freedesktop.login1.Session', '%1', <%2>)").arg(property, value));
        };
        const QString ran = rig.dir.filePath(QStringLiteral("ran"));
        rig.armTask(QStringLiteral("/usr/bin/touch ") + ran, 1);
        setTaskTrigger(rig.task, TaskTrigger::UserAway);
        rig.task.waitaway = 2;
        rig.extra.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), logind.address(MockBus::Bus::System));
        rig.task.warningtime = 0;
        QVERIFY(rig.store());
        QVERIFY(rig.start());
        QTRY_VERIFY_WITH_TIMEOUT(rig.storedTask().waiting, 20000);
        QTest::qWait(3000);
        QVERIFY2(!QFile::exists(ran), "ran while the session was not idle");
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const quint64 since = quint64(now.tv_sec) * 1000000 + quint64(now.tv_nsec) / 1000;
        QVERIFY(!setSession(QStringLiteral("IdleSinceHintMonotonic"), QStringLiteral("uint64 %1").arg(since))
                     .startsWith(u"error"));
        QElapsedTimer idle;
        idle.start();
        QVERIFY(!setSession(QStringLiteral("IdleHint"), QStringLiteral("true")).startsWith(u"error"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 10000);
        QVERIFY2(idle.elapsed() >= 1500, "ran before the time away was over");
        rig.zol.terminate();
        QVERIFY(rig.zol.waitForFinished(10000));
    }
};

static RegisterTest<TestSchedulerEndToEnd> registered(TestRun::WhenNamed);
static RegisterTest<TestTriggersEndToEnd> registeredTriggers(TestRun::WhenNamed);
static RegisterTest<TestUserAwayEndToEnd> registeredUserAway(TestRun::WhenNamed);
static RegisterTest<TestIdleHintEndToEnd> registeredIdleHint(TestRun::WhenNamed);
static RegisterTest<TestSchedulerLocaleEndToEnd> registeredLocale(TestRun::WhenNamed);
#include "tst_endtoend.moc"

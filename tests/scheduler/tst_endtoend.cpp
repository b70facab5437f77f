#include "app/settings.h"
#include "core/clock.h"
#include "mockbus.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tray program's own folders (settings, runtime, home) in a temporary
// folder, private buses with a mock notification daemon, and the program.
struct ProgramRig {
    MockBus bus{{QStringLiteral("notification_daemon")}};
    QTemporaryDir dir;
    SettingsLocations locations{dir.filePath(QStringLiteral("config/Brondel/ZOL.conf")),
                                dir.filePath(QStringLiteral("xdg/Brondel/ZOL.conf"))};
    QProcess zol;

    // Empty when the buses run and the folders are there, else why not.
    QString prepare() {
        if (!bus.isRunning())
            return bus.errorText();
        if (!dir.isValid())
            return QStringLiteral("no temporary folder");
        for (const char* sub : {"config", "xdg", "run", "home"})
            if (!QDir(dir.path()).mkpath(QLatin1String(sub)))
                return QStringLiteral("cannot make ") + QLatin1String(sub);
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return {};
    }
    // The settings an earlier run saved.
    bool store(const Settings& params, const ScheduledTask& task) const {
        return SettingsStore(locations).saveSettingsTo(locations.user, params, task);
    }
    bool start() {
        QProcessEnvironment env = bus.environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("xdg")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        zol.setProcessEnvironment(env);
        zol.setProcessChannelMode(QProcess::ForwardedChannels);
        zol.start(QStringLiteral(ZOL_EXECUTABLE), {});
        return zol.waitForStarted();
    }
};

int linesof(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

} // namespace

// The real tray program, offscreen, on private buses with a mock
// notification daemon, started with a task stored by an earlier run a few
// seconds ahead (or already past) whose command writes a file.
class SchedulerEndToEndTest : public QObject {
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

        SystemClock clock;
        Settings params;
        ScheduledTask task;
        defaultParams(params, task, clock.now());
        params.idle_cpumeterenable = cpumeter;
        params.idle_testperiod = 2;
        params.idle_maxcpu = 101; // any load counts as idle
        task.command = program + u' ' + ran;
        task.datetime = clock.now() + secondsahead / 86400.0;
        task.enabled = true;
        task.waitidle = waitidle;
        task.warningtime = 0;
        QVERIFY(rig.store(params, task));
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
        QTest::qWait(300);
        QCOMPARE(zol.state(), QProcess::Running);
        zol.terminate();
        if (!zol.waitForFinished(5000)) {
            zol.kill();
            zol.waitForFinished();
        }
    }

    // A task that ran is cleared in the settings file before its command
    // starts: the program killed right after the run (kill -9, no final
    // save) and started again does not run it a second time.
    void killedAfterTheRun() {
        ProgramRig rig;
        const QString problem = rig.prepare();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QProcess& zol = rig.zol;
        const SettingsLocations& locations = rig.locations;
        const QString runs = rig.dir.filePath(QStringLiteral("runs"));
        SystemClock clock;
        Settings params;
        ScheduledTask task;
        defaultParams(params, task, clock.now());
        task.command = QStringLiteral("/bin/sh -c \"echo ran >> '%1'\"").arg(runs);
        task.datetime = clock.now() + 1 / 86400.0;
        task.enabled = true;
        task.warningtime = 0;
        QVERIFY(rig.store(params, task));
        QVERIFY(rig.start());
        QTRY_COMPARE_WITH_TIMEOUT(linesof(runs), 1, 20000);
        zol.kill();
        QVERIFY(zol.waitForFinished(5000));

        Settings stored;
        ScheduledTask storedtask;
        defaultParams(stored, storedtask, clock.now());
        SettingsStore(locations).loadSettings(stored, storedtask, clock.now());
        QVERIFY(!storedtask.enabled);
        QCOMPARE(storedtask.command, task.command);

        // The next start: a task it found armed would run at its first tick
        // (a second after the start) or, ended before that, be saved armed
        // again by the way out; either shows.
        zol.start(QStringLiteral(ZOL_EXECUTABLE), {});
        QVERIFY(zol.waitForStarted());
        QTest::qWait(2500);
        zol.terminate();
        QVERIFY(zol.waitForFinished(10000));
        QCOMPARE(linesof(runs), 1);
        SettingsStore(locations).loadSettings(stored, storedtask, clock.now());
        QVERIFY(!storedtask.enabled);
    }
};

static RegisterTest<SchedulerEndToEndTest> registered(TestRun::WhenNamed);
#include "tst_endtoend.moc"

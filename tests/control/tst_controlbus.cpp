// SPDX-License-Identifier: GPL-3.0-or-later
// The tray program's session bus interface and the command line's schedule,
// cancel and status, end to end: the real program on private buses with a
// mock logind, driven by build/zol and gdbus.

#include "childguard.h"
#include "mockbus.h"
#include "tests/power/verbcalls.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Outcome {
    int code = -1;
    QString out, err;
};

// The tray program's folders in a temporary folder, private buses with a
// mock logind, the program and a watch of its PropertiesChanged signals.
struct BusRig {
    MockBus bus{{QStringLiteral("logind"), QStringLiteral("notification_daemon")}};
    QTemporaryDir dir;
    QProcess zol;
    QProcess monitor;
    QString settingsFile = dir.filePath(QStringLiteral("config/Brondel/ZOL.conf"));
    QString sessionBus; // another session bus than the mock's, when set

    BusRig() {
        for (const char* sub : {"config", "xdg", "run", "home"})
            QDir(dir.path()).mkpath(QLatin1String(sub));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~BusRig() {
        for (QProcess* p : {&zol, &monitor})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = bus.environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("xdg")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        if (!sessionBus.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
        return env;
    }
    Outcome run(const QString& program, const QStringList& arguments) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, arguments);
        Outcome o;
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return o;
        }
        o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        o.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        o.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return o;
    }
    Outcome zolCommand(const QStringList& arguments) const { return run(QStringLiteral(ZOL_EXECUTABLE), arguments); }
    Outcome gdbus(const QStringList& arguments) const {
        return run(QStringLiteral("gdbus"),
                   QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                               QStringLiteral("org.quellwatt.Quellwatt"), QStringLiteral("--object-path"),
                               QStringLiteral("/org/quellwatt/Quellwatt"), QStringLiteral("--method")} +
                       arguments);
    }
    // The program up and its name on the bus: "zol status" reaches it.
    bool start() {
        zol.setProcessEnvironment(environment());
        zol.setProcessChannelMode(QProcess::ForwardedChannels);
        zol.start(QStringLiteral(ZOL_EXECUTABLE), {});
        if (!zol.waitForStarted())
            return false;
        for (int i = 0; i < 200; ++i) {
            if (zolCommand({QStringLiteral("status")}).code != 1)
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    bool watchSignals() {
        monitor.setProcessEnvironment(environment());
        monitor.start(QStringLiteral("gdbus"), {QStringLiteral("monitor"), QStringLiteral("--session"),
                                                QStringLiteral("--dest"), QStringLiteral("org.quellwatt.Quellwatt")});
        return monitor.waitForStarted();
    }
    // The Task states of the PropertiesChanged signals heard so far.
    QStringList taskStates() {
        m_heard += QString::fromUtf8(monitor.readAllStandardOutput());
        static const QRegularExpression task(
            QStringLiteral("PropertiesChanged \\('org.quellwatt.Quellwatt1', \\{'Task': <\\{[^}]*'state': <'(\\w+)'>"));
        QStringList states;
        for (auto it = task.globalMatch(m_heard); it.hasNext();)
            states.append(it.next().captured(1));
        return states;
    }
    QByteArray settings() const {
        QFile file(settingsFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString m_heard;
};

// An interface description's methods (name and arguments) and properties
// (name, type and access), one text each.
QSet<QString> members(const QString& xml, const QString& interface) {
    QSet<QString> found;
    QXmlStreamReader reader(xml);
    bool inside = false;
    QString method;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto a = reader.attributes();
        if (reader.isStartElement() && reader.name() == u"interface")
            inside = a.value(QLatin1String("name")) == interface;
        else if (reader.isEndElement() && reader.name() == u"interface")
            inside = false;
        if (!inside)
            continue;
        if (reader.isStartElement() && reader.name() == u"method") {
            method = a.value(QLatin1String("name")).toString();
            found.insert(method);
        } else if (reader.isEndElement() && reader.name() == u"method") {
            method.clear();
        } else if (reader.isStartElement() && reader.name() == u"arg" && !method.isEmpty()) {
            found.insert(method + u' ' + a.value(QLatin1String("direction")).toString() + u' ' +
                         a.value(QLatin1String("type")).toString() + u' ' + a.value(QLatin1String("name")).toString());
        } else if (reader.isStartElement() && reader.name() == u"property") {
            found.insert(QStringLiteral("property ") + a.value(QLatin1String("name")).toString() + u' ' +
                         a.value(QLatin1String("type")).toString() + u' ' +
                         a.value(QLatin1String("access")).toString());
        }
    }
    return found;
}

} // namespace

Q_DECLARE_METATYPE(QStringList)

class TestControlBus : public QObject {
    Q_OBJECT
private slots:
    void withoutTheTrayProgram() {
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        for (const QStringList& words : {QStringList{QStringLiteral("status")}, QStringList{QStringLiteral("cancel")},
                                         QStringList{QStringLiteral("schedule"), QStringLiteral("--in"),
                                                     QStringLiteral("2s"), QStringLiteral("lockworkstation")}}) {
            const Outcome o = rig.zolCommand(words);
            QCOMPARE(o.code, 1);
            QVERIFY2(o.err.contains(QStringLiteral("not running")), qPrintable(o.err));
        }
    }

    // Without a session bus the tray program may run, but can't be asked:
    // the command line says that, not that the program is not running.
    void withoutASessionBus() {
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        rig.sessionBus = QStringLiteral("unix:path=") + rig.dir.filePath(QStringLiteral("no-bus"));
        for (const QStringList& words : {QStringList{QStringLiteral("status")}, QStringList{QStringLiteral("cancel")},
                                         QStringList{QStringLiteral("schedule"), QStringLiteral("--in"),
                                                     QStringLiteral("2s"), QStringLiteral("lockworkstation")}}) {
            const Outcome o = rig.zolCommand(words);
            QCOMPARE(o.code, 1);
            QVERIFY2(o.err.startsWith(QStringLiteral("zol: no session bus can be reached (DBUS_SESSION_BUS_ADDRESS is "
                                                     "\"unix:path=")),
                     qPrintable(o.err));
        }
    }

    // Scheduled from the command line, the task is armed, told, run at its
    // moment through the verb (the mock logind locks), and gone.
    void scheduleRunsTheVerb() {
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        QVERIFY(rig.watchSignals());
        QVERIFY(rig.start());
        Outcome status = rig.zolCommand({QStringLiteral("status")});
        QCOMPARE(status.code, 3);
        QCOMPARE(status.out, QStringLiteral("none"));
        const Outcome scheduled = rig.zolCommand({QStringLiteral("schedule"), QStringLiteral("--in"),
                                                  QStringLiteral("2s"), QStringLiteral("lockworkstation")});
        QCOMPARE(scheduled.code, 0);
        QVERIFY2(scheduled.out.startsWith(QStringLiteral("armed ")) &&
                     scheduled.out.endsWith(QStringLiteral(" zol lockworkstation")),
                 qPrintable(scheduled.out));
        status = rig.zolCommand({QStringLiteral("status")});
        QCOMPARE(status.code, 0);
        QCOMPARE(status.out, scheduled.out);
        QTRY_VERIFY_WITH_TIMEOUT(rig.bus.calls(QStringLiteral("logind")).join(u'\n').contains(u"LockSession"), 15000);
        status = rig.zolCommand({QStringLiteral("status")});
        QCOMPARE(status.code, 3);
        QTRY_COMPARE(rig.taskStates(), (QStringList{QStringLiteral("armed"), QStringLiteral("none")}));
    }

    // Scheduled from the command line to wait for a process: it waits
    // ("waiting" once due) and runs when the process ends.
    void scheduleWaitsForAProcess() {
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        QVERIFY(rig.start());
        QProcess child;
        child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
        QVERIFY(child.waitForStarted());
        const Outcome scheduled =
            rig.zolCommand({QStringLiteral("schedule"), QStringLiteral("--in"), QStringLiteral("1s"),
                            QStringLiteral("--when-process-ends"), QString::number(child.processId()),
                            QStringLiteral("lockworkstation")});
        QCOMPARE(scheduled.code, 0);
        QTRY_VERIFY_WITH_TIMEOUT(rig.zolCommand({QStringLiteral("status")}).out.startsWith(u"waiting "), 10000);
        QVERIFY(rig.bus.calls(QStringLiteral("logind")).filter(u"LockSession").isEmpty());
        child.kill();
        child.waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(rig.bus.calls(QStringLiteral("logind")).join(u'\n').contains(u"LockSession"), 10000);
        QCOMPARE(rig.zolCommand({QStringLiteral("status")}).code, 3);
    }

    // A process name no process of the user's has is refused by the tray
    // program: exit 2, its reason, the task as it was.
    void noSuchProcess() {
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        QVERIFY(rig.start());
        const QByteArray before = rig.settings();
        const Outcome o = rig.zolCommand({QStringLiteral("schedule"), QStringLiteral("--in"), QStringLiteral("5m"),
                                          QStringLiteral("--when-process-ends"),
                                          QStringLiteral("quellwatt-no-such-process"), QStringLiteral("shutdown")});
        QCOMPARE(o.code, 2);
        QCOMPARE(o.err, QStringLiteral("zol: No process of yours is called 'quellwatt-no-such-process'."));
        QCOMPARE(rig.settings(), before);
        QCOMPARE(rig.zolCommand({QStringLiteral("status")}).code, 3);
    }

    void cancelAsStopTimer() {
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        QVERIFY(rig.watchSignals());
        QVERIFY(rig.start());
        QCOMPARE(rig.zolCommand({QStringLiteral("schedule"), QStringLiteral("--in"), QStringLiteral("1h"),
                                 QStringLiteral("shutdown")})
                     .code,
                 0);
        QVERIFY(rig.settings().contains("timer_enabled=1"));
        const Outcome cancelled = rig.zolCommand({QStringLiteral("cancel")});
        QCOMPARE(cancelled.code, 0);
        QVERIFY(rig.settings().contains("timer_enabled=0"));
        QCOMPARE(rig.zolCommand({QStringLiteral("status")}).code, 3);
        const Outcome again = rig.zolCommand({QStringLiteral("cancel")});
        QCOMPARE(again.code, 3);
        QTRY_COMPARE(rig.taskStates(), (QStringList{QStringLiteral("armed"), QStringLiteral("none")}));
        QVERIFY(rig.bus.calls(QStringLiteral("logind")).filter(u"PowerOff").isEmpty());
    }

    // With a warning, the due task waits in its confirmation window, which
    // alone decides: status tells it, cancel leaves it.
    void confirmingIsTold() {
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        QVERIFY(rig.watchSignals());
        QVERIFY(rig.start());
        QCOMPARE(rig.zolCommand({QStringLiteral("schedule"), QStringLiteral("--in"), QStringLiteral("1s"),
                                 QStringLiteral("--warn"), QStringLiteral("60"), QStringLiteral("lockworkstation")})
                     .code,
                 0);
        Outcome status;
        QTRY_VERIFY_WITH_TIMEOUT(
            (status = rig.zolCommand({QStringLiteral("status")})).out.startsWith(QStringLiteral("confirming ")), 10000);
        QCOMPARE(status.code, 0);
        QVERIFY(status.out.endsWith(QStringLiteral(" zol lockworkstation")));
        const Outcome cancelled = rig.zolCommand({QStringLiteral("cancel")});
        QCOMPARE(cancelled.code, 3);
        QVERIFY2(cancelled.err.contains(u"confirmation window"), qPrintable(cancelled.err));
        QTRY_COMPARE(rig.taskStates(),
                     (QStringList{QStringLiteral("armed"), QStringLiteral("none"), QStringLiteral("confirming")}));
        QVERIFY(rig.bus.calls(QStringLiteral("logind")).filter(u"LockSession").isEmpty());
    }

    // Nothing of bad input reaches the task: exit 2, the file as it was.
    void badInputChangesNothing_data() {
        QTest::addColumn<QStringList>("words");
        QTest::newRow("moment in the past")
            << QStringList{QStringLiteral("--at"), QStringLiteral("2001-02-03 04:05"), QStringLiteral("shutdown")};
        QTest::newRow("unknown verb") << QStringList{QStringLiteral("--in"), QStringLiteral("5m"),
                                                     QStringLiteral("shutdwn")};
        QTest::newRow("verb in another case")
            << QStringList{QStringLiteral("--in"), QStringLiteral("5m"), QStringLiteral("Shutdown")};
        QTest::newRow("malformed duration")
            << QStringList{QStringLiteral("--in"), QStringLiteral("5 min"), QStringLiteral("shutdown")};
        QTest::newRow("duration of nothing")
            << QStringList{QStringLiteral("--in"), QStringLiteral("0s"), QStringLiteral("shutdown")};
        QTest::newRow("both --at and --in")
            << QStringList{QStringLiteral("--at"), QStringLiteral("2099-01-01 10:00"), QStringLiteral("--in"),
                           QStringLiteral("5m"), QStringLiteral("shutdown")};
        QTest::newRow("no moment") << QStringList{QStringLiteral("shutdown")};
        QTest::newRow("no command") << QStringList{QStringLiteral("--in"), QStringLiteral("5m")};
        QTest::newRow("bad warning") << QStringList{QStringLiteral("--in"), QStringLiteral("5m"),
                                                    QStringLiteral("--warn"), QStringLiteral("-3"),
                                                    QStringLiteral("shutdown")};
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--in"), QStringLiteral("5m"),
                                                       QStringLiteral("--force"), QStringLiteral("shutdown")};
        QTest::newRow("battery 100 %") << QStringList{QStringLiteral("--in"), QStringLiteral("5m"),
                                                      QStringLiteral("--when-battery-below"), QStringLiteral("100"),
                                                      QStringLiteral("shutdown")};
        QTest::newRow("away no time") << QStringList{QStringLiteral("--in"), QStringLiteral("5m"),
                                                     QStringLiteral("--when-inactive"), QStringLiteral("0m"),
                                                     QStringLiteral("shutdown")};
    }
    void badInputChangesNothing() {
        QFETCH(QStringList, words);
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        QVERIFY(rig.start());
        QCOMPARE(rig.zolCommand({QStringLiteral("schedule"), QStringLiteral("--in"), QStringLiteral("1h"),
                                 QStringLiteral("sleep")})
                     .code,
                 0);
        const QByteArray before = rig.settings();
        const QString status = rig.zolCommand({QStringLiteral("status")}).out;
        const Outcome o = rig.zolCommand(QStringList{QStringLiteral("schedule")} + words);
        QCOMPARE(o.code, 2);
        QVERIFY2(o.err.startsWith(QStringLiteral("zol schedule: ")), qPrintable(o.err));
        QCOMPARE(rig.settings(), before);
        QCOMPARE(rig.zolCommand({QStringLiteral("status")}).out, status);
    }

    // The interface's own errors, by name.
    void busErrors_data() {
        QTest::addColumn<QStringList>("call");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown verb") << QStringList{QStringLiteral("org.quellwatt.Quellwatt1.Run"),
                                                     QStringLiteral("exit")}
                                      << "org.quellwatt.Quellwatt1.Error.UnknownVerb";
        QTest::newRow("past") << QStringList{QStringLiteral("org.quellwatt.Quellwatt1.Schedule"),
                                             QStringLiteral("zol shutdown"), QStringLiteral("1000"),
                                             QStringLiteral("{}")}
                              << "org.quellwatt.Quellwatt1.Error.PastMoment";
        QTest::newRow("unknown option") << QStringList{QStringLiteral("org.quellwatt.Quellwatt1.Schedule"),
                                                       QStringLiteral("zol shutdown"), QStringLiteral("4102444800"),
                                                       QStringLiteral("{'delay': <1>}")}
                                        << "org.quellwatt.Quellwatt1.Error.UnknownOption";
        QTest::newRow("bad type") << QStringList{QStringLiteral("org.quellwatt.Quellwatt1.Schedule"),
                                                 QStringLiteral("zol shutdown"), QStringLiteral("4102444800"),
                                                 QStringLiteral("{'execdelayed': <'yes'>}")}
                                  << "org.quellwatt.Quellwatt1.Error.InvalidOptionType";
        QTest::newRow("a wait without its value")
            << QStringList{QStringLiteral("org.quellwatt.Quellwatt1.Schedule"), QStringLiteral("zol shutdown"),
                           QStringLiteral("4102444800"), QStringLiteral("{'wait': <'battery'>}")}
            << "org.quellwatt.Quellwatt1.Error.InvalidOptionValue";
        QTest::newRow("battery out of range")
            << QStringList{QStringLiteral("org.quellwatt.Quellwatt1.Schedule"), QStringLiteral("zol shutdown"),
                           QStringLiteral("4102444800"), QStringLiteral("{'wait': <'battery'>, 'battery': <uint32 0>}")}
            << "org.quellwatt.Quellwatt1.Error.InvalidOptionValue";
        QTest::newRow("beyond year 9999")
            << QStringList{QStringLiteral("org.quellwatt.Quellwatt1.Schedule"), QStringLiteral("zol shutdown"),
                           QStringLiteral("9223372036854775807"), QStringLiteral("{}")}
            << "org.quellwatt.Quellwatt1.Error.InvalidMoment";
    }
    void busErrors() {
        QFETCH(QStringList, call);
        QFETCH(QString, error);
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        QVERIFY(rig.start());
        const Outcome o = rig.gdbus(call);
        QVERIFY(o.code != 0);
        QVERIFY2(o.err.contains(error), qPrintable(o.err));
        QCOMPARE(rig.zolCommand({QStringLiteral("status")}).code, 3);
        QVERIFY(rig.bus.calls(QStringLiteral("logind")).filter(u"PowerOff").isEmpty());
    }

    // Run answers once the system has: done, or refused with its words.
    void runTellsTheSystemsAnswer() {
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        QVERIFY(rig.start());
        const Outcome locked =
            rig.gdbus({QStringLiteral("org.quellwatt.Quellwatt1.Run"), QStringLiteral("lockworkstation")});
        QCOMPARE(locked.code, 0);
        QVERIFY(rig.bus.calls(QStringLiteral("logind")).join(u'\n').contains(u"LockSession"));
        const QString failed =
            setRefusal(rig.bus, QStringLiteral("logind"), QStringLiteral("Reboot"), QStringLiteral("b"),
                       QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("Permission denied"));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const Outcome refused = rig.gdbus({QStringLiteral("org.quellwatt.Quellwatt1.Run"), QStringLiteral("restart")});
        QVERIFY(refused.code != 0);
        QVERIFY2(refused.err.contains(u"org.quellwatt.Quellwatt1.Error.Refused") &&
                     refused.err.contains(u"Permission denied"),
                 qPrintable(refused.err));
    }

    // A task scheduled over the bus survives the program's end, even a
    // kill: the next start resumes it.
    void restartResumes() {
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        QVERIFY(rig.start());
        const Outcome scheduled = rig.zolCommand(
            {QStringLiteral("schedule"), QStringLiteral("--in"), QStringLiteral("2h"), QStringLiteral("hibernate")});
        QCOMPARE(scheduled.code, 0);
        rig.zol.kill();
        rig.zol.waitForFinished();
        QVERIFY(rig.start());
        const Outcome status = rig.zolCommand({QStringLiteral("status")});
        QCOMPARE(status.code, 0);
        QCOMPARE(status.out, scheduled.out);
    }

    // The session bus's daemon ends and comes back: the program serves its
    // name there again, with the task it kept.
    void servedAgainAfterTheBusRestarts() {
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        QVERIFY(rig.start());
        const Outcome scheduled = rig.zolCommand(
            {QStringLiteral("schedule"), QStringLiteral("--in"), QStringLiteral("3h"), QStringLiteral("sleep")});
        QCOMPARE(scheduled.code, 0);
        QVERIFY(rig.bus.stopBus(MockBus::Bus::Session));
        QCOMPARE(rig.zolCommand({QStringLiteral("status")}).code, 1);
        QVERIFY(rig.bus.startBus(MockBus::Bus::Session));
        Outcome status;
        QTRY_VERIFY_WITH_TIMEOUT((status = rig.zolCommand({QStringLiteral("status")})).code == 0, 15000);
        QCOMPARE(status.out, scheduled.out);
    }

    // On a bus that lets other users in (the session bus does not), their
    // calls are refused by the program itself. Needs root, to call as nobody.
    void anotherUsersCallRefused() {
        if (geteuid() != 0)
            QSKIP("calling as another user needs root");
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther |
                                              QFile::ReadOther);
        const QString socket = dir.filePath(QStringLiteral("bus"));
        QFile config(dir.filePath(QStringLiteral("open.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:path=%1</listen>"
                                    "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                                    "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/>"
                                    "</policy></busconfig>")
                         .arg(socket)
                         .toUtf8());
        config.close();
        // Ended after the program (declared before the rig), also when a check fails.
        struct Daemon : QProcess {
            ~Daemon() override {
                kill();
                waitForFinished();
            }
        } daemon;
        endWithThisProcess(daemon);
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--nofork"), QStringLiteral("--config-file"), config.fileName()});
        QVERIFY(daemon.waitForStarted());
        QTRY_VERIFY(QFile::exists(socket));
        QCOMPARE(chmod(QFile::encodeName(socket).constData(), 0777), 0);
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        rig.sessionBus = QStringLiteral("unix:path=") + socket;
        QVERIFY(rig.start());
        const QStringList call{QStringLiteral("--reuid=65534"),  QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups"), QStringLiteral("gdbus"),
                               QStringLiteral("call"),           QStringLiteral("--session"),
                               QStringLiteral("--dest"),         QStringLiteral("org.quellwatt.Quellwatt"),
                               QStringLiteral("--object-path"),  QStringLiteral("/org/quellwatt/Quellwatt"),
                               QStringLiteral("--method"),       QStringLiteral("org.quellwatt.Quellwatt1.Run"),
                               QStringLiteral("lockworkstation")};
        const Outcome refused = rig.run(QStringLiteral("setpriv"), call);
        QVERIFY(refused.code != 0);
        QVERIFY2(refused.err.contains(u"org.freedesktop.DBus.Error.AccessDenied"), qPrintable(refused.err));
        QVERIFY(rig.bus.calls(QStringLiteral("logind")).filter(u"LockSession").isEmpty());
        // The program's own user is served on the same bus.
        QCOMPARE(rig.gdbus({QStringLiteral("org.quellwatt.Quellwatt1.Run"), QStringLiteral("lockworkstation")}).code,
                 0);
    }

    // The installed description says what the object serves.
    void introspectionMatchesTheInstalledXml() {
        BusRig rig;
        QVERIFY2(rig.bus.isRunning(), qPrintable(rig.bus.errorText()));
        QVERIFY(rig.start());
        const Outcome live =
            rig.run(QStringLiteral("gdbus"),
                    {QStringLiteral("introspect"), QStringLiteral("--session"), QStringLiteral("--xml"),
                     QStringLiteral("--dest"), QStringLiteral("org.quellwatt.Quellwatt"),
                     QStringLiteral("--object-path"), QStringLiteral("/org/quellwatt/Quellwatt")});
        QCOMPARE(live.code, 0);
        QFile file(QStringLiteral(ZOL_INTERFACE_XML));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString interface = QStringLiteral("org.quellwatt.Quellwatt1");
        const QSet<QString> described = members(QString::fromUtf8(file.readAll()), interface);
        QVERIFY(described.contains(QStringLiteral("Schedule in a{sv} options")));
        QCOMPARE(members(live.out, interface), described);
    }
};

static RegisterTest<TestControlBus> registered;
#include "tst_controlbus.moc"

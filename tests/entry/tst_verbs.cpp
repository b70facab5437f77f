// SPDX-License-Identifier: GPL-3.0-or-later
// build/zol started as the scheduler, hot keys and tray start it, against
// mock services on private buses. $ZOL_EXECUTABLE names another zol to run
// instead (the install tests run these against an installed one).

#include "app/singleinstance.h"
#include "app/usage.h"
#include "app/verbs.h"
#include "platform/instance.h"
#include "power/launcher.h"
#include "requestwait.h"
#include "tests/support/testrunner.h"
#include "tst_entry.h"
#include "verbcalls.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char* const kSeat = "/org/freedesktop/DisplayManager/Seat0";

struct Run {
    int exitCode = -1;
    bool finished = false;
    QByteArray out;
    QByteArray err;
};

QString zolUnderTest() {
    return qEnvironmentVariable("ZOL_EXECUTABLE", QCoreApplication::applicationDirPath() + "/zol");
}

// Runs build/zol with `args` in `env`, without any display (as over ssh), or
// with $DISPLAY set to `display`.
Run runZol(const QStringList& args, QProcessEnvironment env, const QString& display = {}) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SEAT_PATH"})
        env.remove(name);
    if (!display.isEmpty())
        env.insert("DISPLAY", display);
    QProcess zol;
    zol.setProcessEnvironment(env);
    zol.start(zolUnderTest(), args);
    Run run;
    run.finished = zol.waitForFinished(20000);
    if (!run.finished) {
        zol.kill();
        zol.waitForFinished();
    }
    run.exitCode = zol.exitStatus() == QProcess::NormalExit ? zol.exitCode() : -1;
    run.out = zol.readAllStandardOutput();
    run.err = zol.readAllStandardError();
    return run;
}

// Every verb of the table (its names and order are pinned in tst_vocabulary.cpp).
void addEveryVerb() {
    QTest::addColumn<QString>("verb");
    for (const Verb& verb : verbTable())
        QTest::newRow(verb.name) << verb.name;
}

} // namespace

void TestVerbs::initTestCase() {
    m_bus = std::make_unique<MockBus>();
    QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->errorText()));
}

void TestVerbs::cleanupTestCase() {
    m_bus.reset();
}

void TestVerbs::init() {
    for (const QString& mock : MockBus::allMocks())
        m_bus->clearCalls(mock);
    m_bus->clearCalls("displaymanager", kSeat);
}

void TestVerbs::verbSendsCall_data() {
    addVerbCallRows();
    QTest::newRow("parameters after the verb ignored") << "shutdown extra words"
                                                       << "logind"
                                                       << ""
                                                       << "PowerOff [false]" << true;
}

void TestVerbs::verbSendsCall() {
    QFETCH(QString, verb);
    QFETCH(QString, mock);
    QFETCH(QString, path);
    QFETCH(QString, call);
    const Run run = runZol(verb.split(u' '), m_bus->environment());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(m_bus->calls(mock, path), QStringList{call});
    for (const QString& other : MockBus::allMocks())
        if (other != mock)
            QCOMPARE(m_bus->calls(other), QStringList());
}

void TestVerbs::absentServicesAreHarmless_data() {
    addEveryVerb();
}

void TestVerbs::absentServicesAreHarmless() {
    QFETCH(QString, verb);
    QProcessEnvironment nothing = m_bus->environment();
    nothing.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zol-test-bus");
    nothing.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zol-test-bus");
    nothing.insert("PATH", "/nonexistent");
    // No buses at all, and no power settings program.
    Run run = runZol({verb, "x"}, nothing);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // Buses that are there, without the services.
    MockBus empty(QStringList{});
    QVERIFY2(empty.isRunning(), qPrintable(empty.errorText()));
    run = runZol({verb, "x"}, empty.environment());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
}

// A service that answers with an error fails the verb, which prints the
// error; one started by the tray program (whose children's standard error
// goes nowhere) also shows it in a balloon. An accepted call exits with 0
// (verbSendsCall).
void TestVerbs::refusedVerbFails_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("mock");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("startedBy");
    QTest::newRow("polkit would have to ask") << "shutdown"
                                              << "logind"
                                              << "PowerOff"
                                              << "b"
                                              << "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"
                                              << "";
    QTest::newRow("access denied") << "restart"
                                   << "logind"
                                   << "Reboot"
                                   << "b"
                                   << "org.freedesktop.DBus.Error.AccessDenied"
                                   << "";
    QTest::newRow("blocked by an inhibitor") << "sleep"
                                             << "logind"
                                             << "Suspend"
                                             << "b"
                                             << "org.freedesktop.login1.BlockedByInhibitorLock"
                                             << "";
    QTest::newRow("hibernate, from the timer") << "hibernate"
                                               << "logind"
                                               << "Hibernate"
                                               << "b"
                                               << "org.freedesktop.DBus.Error.AccessDenied"
                                               << "timer";
    QTest::newRow("forced, from a hot key") << "forceshutdown"
                                            << "logind"
                                            << "PowerOff"
                                            << "b"
                                            << "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"
                                            << "user";
    QTest::newRow("lock") << "lockworkstation"
                          << "logind"
                          << "LockSession"
                          << "s"
                          << "org.freedesktop.DBus.Error.AccessDenied"
                          << "";
    QTest::newRow("session manager") << "logoff"
                                     << "sessionmanager"
                                     << "Logout"
                                     << "u"
                                     << "org.gnome.SessionManager.NotInInitialization"
                                     << "";
}

void TestVerbs::refusedVerbFails() {
    QFETCH(QString, verb);
    QFETCH(QString, mock);
    QFETCH(QString, member);
    QFETCH(QString, in);
    QFETCH(QString, error);
    QFETCH(QString, startedBy);
    const QString message = QStringLiteral("Refused for the test.");
    QString failed = setRefusal(*m_bus, mock, member, in, error, message);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_bus->clearCalls(mock);
    QProcessEnvironment env = m_bus->environment();
    if (!startedBy.isEmpty())
        env.insert("ZOL_STARTED_BY", startedBy);
    const Run run = runZol({verb}, env);
    failed = setRefusal(*m_bus, mock, member, in);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(m_bus->calls(mock).size(), 1);
    QVERIFY2(run.err.startsWith(("zol: " + verb + ": ").toUtf8()), run.err.constData());
    QVERIFY2(run.err.contains(error.toUtf8()) && run.err.contains(message.toUtf8()), run.err.constData());
    const QStringList balloons = m_bus->calls("notification_daemon").filter(QRegularExpression("^Notify "));
    if (startedBy.isEmpty()) {
        QCOMPARE(balloons, QStringList());
    } else {
        QCOMPARE(balloons.size(), 1);
        QVERIFY2(balloons.front().contains(error) && balloons.front().contains(message), qPrintable(balloons.front()));
    }
}

// A refused call leaves one diagnostics line naming the service, the member
// and the error, when QT_LOGGING_RULES switches its category on; nothing
// otherwise. The line the user sees stays the same either way.
void TestVerbs::refusalIsLoggedWhenSwitchedOn_data() {
    QTest::addColumn<QString>("rules");
    QTest::addColumn<int>("lines");
    QTest::newRow("no rules") << "" << 0;
    QTest::newRow("all of ours") << "quellwatt.*.debug=true" << 1;
    QTest::newRow("the bus's category") << "quellwatt.dbus.debug=true" << 1;
    QTest::newRow("another category") << "quellwatt.power.debug=true" << 0;
    QTest::newRow("switched off again") << "quellwatt.*.debug=true;quellwatt.dbus.debug=false" << 0;
}

void TestVerbs::refusalIsLoggedWhenSwitchedOn() {
    QFETCH(QString, rules);
    QFETCH(int, lines);
    const QString error = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    QString failed = setRefusal(*m_bus, "logind", "PowerOff", "b", error, "Refused for the test.");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QProcessEnvironment env = m_bus->environment();
    env.remove("QT_LOGGING_RULES");
    if (!rules.isEmpty())
        env.insert("QT_LOGGING_RULES", rules);
    const Run run = runZol({"shutdown"}, env);
    failed = setRefusal(*m_bus, "logind", "PowerOff", "b");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    const QStringList err = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    const QStringList logged = err.filter(QRegularExpression("^quellwatt\\."));
    QCOMPARE(logged.size(), lines);
    if (lines)
        QCOMPARE(logged.front(), "quellwatt.dbus: org.freedesktop.login1: org.freedesktop.login1.Manager.PowerOff "
                                 "refused: " +
                                     error + " (Refused for the test.)");
    const QStringList told = err.filter(QRegularExpression("^(?!quellwatt\\.)"));
    QVERIFY2(told.size() == 1 && told.front().startsWith("zol: shutdown: "), run.err.constData());
}

// The tray program tells a command line it starts who asked for it: the
// user's hot key or tray icon ask logind interactively (polkit may ask for
// a password), the timer does not.
void TestVerbs::starterTellsInteractive_data() {
    QTest::addColumn<bool>("byUser");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("call");
    QTest::newRow("hot key: shutdown") << true << "shutdown"
                                       << "PowerOff [true]";
    QTest::newRow("hot key: sleep") << true << "sleep"
                                    << "Suspend [true]";
    QTest::newRow("timer: shutdown") << false << "shutdown"
                                     << "PowerOff [false]";
    QTest::newRow("timer: forcerestart") << false << "forcerestart"
                                         << "Reboot [false]";
}

void TestVerbs::starterTellsInteractive() {
    QFETCH(bool, byUser);
    QFETCH(QString, verb);
    QFETCH(QString, call);
    runProgram(QStringLiteral("\"%1\" %2").arg(zolUnderTest(), verb).toStdString(),
               byUser ? Starter::User : Starter::Timer);
    QTRY_COMPARE(m_bus->calls("logind"), QStringList{call});
}

// logind answers late, as while polkit's agent asks for the password: a
// verb the user asked for at the screen waits for the answer well beyond
// sd-bus's usual time-out (here shortened to 0.3 s through the environment),
// one the timer started does not.
void TestVerbs::interactiveVerbWaitsForThePassword_data() {
    QTest::addColumn<QString>("startedBy");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("hot key") << "user" << 0;
    QTest::newRow("timer") << "timer" << 1;
}

void TestVerbs::interactiveVerbWaitsForThePassword() {
    QFETCH(QString, startedBy);
    QFETCH(int, exitCode);
    const QString reply = m_bus->call(MockBus::Bus::System, "org.freedesktop.login1", "/org/freedesktop/login1",
                                      "org.freedesktop.DBus.Mock.AddMethod",
                                      "('org.freedesktop.login1.Manager', 'PowerOff', 'b', '', 'time.sleep(1)')");
    QVERIFY2(!reply.startsWith("error"), qPrintable(reply));
    QProcessEnvironment env = m_bus->environment();
    env.insert("ZOL_STARTED_BY", startedBy);
    env.insert("SYSTEMD_BUS_TIMEOUT", "0.3s");
    const Run run = runZol({"shutdown"}, env);
    const QString plain = setRefusal(*m_bus, "logind", "PowerOff", "b");
    QVERIFY2(plain.isEmpty(), qPrintable(plain));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(exitCode == 0 ? run.err.isEmpty() : run.err.contains("timed out"), run.err.constData());
}

void TestVerbs::verbsLoadNoQt_data() {
    addEveryVerb();
    QTest::newRow("showmessage without display") << "showmessage Hello";
    QTest::newRow("--help") << "--help";
    QTest::newRow("--version") << "--version";
}

void TestVerbs::verbsLoadNoQt() {
    QFETCH(QString, verb);
    QProcessEnvironment env = m_bus->environment();
    env.insert("LD_DEBUG", "libs");
    const Run run = runZol(verb.split(u' '), env);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("calling init"), "LD_DEBUG gave no report");
    QVERIFY2(!run.err.contains("libQt6"), "a verb loaded Qt");
    QVERIFY2(!run.err.contains("libzol_ui"), "a verb loaded the user interface");
}

// In a Wayland session without KDE's or GNOME's own service the screen
// saver takes the request; with no bus at all (no display either) the verb
// does nothing. Qt stays out of it either way.
void TestVerbs::turnScreenOffInWaylandSession_data() {
    QTest::addColumn<bool>("buses");
    QTest::newRow("session bus") << true;
    QTest::newRow("no display, no bus") << false;
}

void TestVerbs::turnScreenOffInWaylandSession() {
    QFETCH(bool, buses);
    QProcessEnvironment env = m_bus->environment();
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("LD_DEBUG", "libs");
    if (!buses) {
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zol-test-bus");
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zol-test-bus");
    }
    const Run run = runZol({"turnscreenoff"}, env);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.err.contains("libQt6"), "a verb loaded Qt");
    QCOMPARE(m_bus->calls("screensaver"), buses ? QStringList{"SetActive [true]"} : QStringList());
}

void TestVerbs::powersettingsStartsSettingsProgram() {
    // The desktop's settings program, found on PATH, started and not waited for.
    QTemporaryDir bin;
    const QString out = bin.filePath("out");
    QFile script(bin.filePath("gnome-control-center"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > %1.tmp; mv %1.tmp %1; sleep 2\n").arg(out).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = m_bus->environment();
    env.insert("PATH", bin.path() + ":/usr/bin:/bin");
    env.insert("XDG_CURRENT_DESKTOP", "GNOME");
    QElapsedTimer clock;
    clock.start();
    const Run run = runZol({"powersettings"}, env);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(clock.elapsed() < 1500, "zol waited for the program");
    QTRY_VERIFY(QFile::exists(out));
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.readAll(), QByteArray("power\n"));
}

void TestVerbs::helpAndVersionOnStandardOutput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("help");
    QTest::newRow("--help") << QStringList{"--help"} << true;
    QTest::newRow("--help with more words") << QStringList{"--help", "shutdown"} << true;
    QTest::newRow("--version") << QStringList{"--version"} << false;
}

void TestVerbs::helpAndVersionOnStandardOutput() {
    QFETCH(QStringList, args);
    QFETCH(bool, help);
    QTemporaryDir runtime;
    QProcessEnvironment env = m_bus->environment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    const Run run = runZol(args, env);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    if (help) {
        for (const Verb& verb : verbTable())
            QVERIFY2(run.out.contains(QByteArray(" ") + verb.name), verb.name);
        QVERIFY(run.out.contains("/index.htm\n"));
    } else {
        QCOMPARE(run.out, QByteArray::fromStdString(versionText()));
        QVERIFY(run.out.startsWith("zol (Quellwatt) "));
        QVERIFY(run.out.contains("\nLicense GPL-3.0-or-later: GNU GPL version 3 or later"));
    }
    // Neither started the tray program nor sent anything.
    QVERIFY(!QFile::exists(runtime.filePath("ZOLMutex.lock")));
    for (const QString& mock : MockBus::allMocks())
        QCOMPARE(m_bus->calls(mock), QStringList());
}

// A start by the user (no parameter) asks the running tray program to show
// its window; the other command lines that are no verb end silently.
void TestVerbs::trayPathEndsWhenInstanceRuns_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("request");
    QTest::newRow("no parameter") << QStringList{} << "show";
    QTest::newRow("unknown word") << QStringList{"foo"} << "";
    QTest::newRow("verb in another case") << QStringList{"Shutdown"} << "";
    QTest::newRow("screenshot word") << QStringList{"jpgscreenshot"} << "";
    QTest::newRow("empty parameter") << QStringList{""} << "";
}

void TestVerbs::trayPathEndsWhenInstanceRuns() {
    QFETCH(QStringList, args);
    QFETCH(QString, request);
    QTemporaryDir runtime;
    // A running tray program holds the lock and listens beside it.
    const int fd = open(qPrintable(runtime.filePath("ZOLMutex.lock")), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(flock(fd, LOCK_EX | LOCK_NB), 0);
    std::string problem;
    const int requests = platform::listenForRequests(runtime.path().toStdString(), problem);
    QVERIFY(requests >= 0);
    QProcessEnvironment env = m_bus->environment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("LD_DEBUG", "libs");
    const Run run = runZol(args, env);
    close(fd);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.err.contains("libzol_ui"), "a second tray program was started");
    for (const QString& mock : MockBus::allMocks())
        QCOMPARE(m_bus->calls(mock), QStringList());
    QCOMPARE(QString::fromStdString(takeRequest(requests)), request);
    close(requests);
}

// A start by the user reaches the running tray program also through a
// runtime folder whose path is longer than a socket's address holds; when
// nothing listens there, it says so and fails.
void TestVerbs::secondStartReachesFirst_data() {
    QTest::addColumn<bool>("longFolder"); // longer than the 108 bytes of a socket's path
    QTest::addColumn<bool>("listening");
    QTest::addColumn<int>("exitcode");
    QTest::addColumn<QString>("said");
    QTest::newRow("short folder") << false << true << 0 << "";
    QTest::newRow("long folder") << true << true << 0 << "";
    QTest::newRow("short folder, nothing listens") << false << false << 1
                                                   << "could not be asked to show its window: "
                                                      "nothing listens on %1/ZOLMutex.socket";
    QTest::newRow("long folder, nothing listens") << true << false << 1
                                                  << "could not be asked to show its window: "
                                                     "nothing listens on %1/ZOLMutex.socket";
}

void TestVerbs::secondStartReachesFirst() {
    QFETCH(bool, longFolder);
    QFETCH(bool, listening);
    QFETCH(int, exitcode);
    QFETCH(QString, said);
    QTemporaryDir base;
    QString runtime = base.path();
    if (longFolder) {
        runtime += "/" + QString(60, u'r') + "/" + QString(60, u't');
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::encodeName(runtime + "/ZOLMutex.socket").size() > 108);
    }
    const int fd = open(qPrintable(runtime + "/ZOLMutex.lock"), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(flock(fd, LOCK_EX | LOCK_NB), 0);
    std::string problem;
    const int requests = listening ? platform::listenForRequests(runtime.toStdString(), problem) : -1;
    QCOMPARE(QString::fromStdString(problem), QString());
    QProcessEnvironment env = m_bus->environment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    const Run run = runZol({}, env);
    close(fd);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitcode);
    if (said.isEmpty())
        QCOMPARE(run.err, QByteArray());
    else
        QVERIFY2(run.err.contains(said.arg(runtime).toUtf8()), run.err.constData());
    if (listening)
        QCOMPARE(takeRequest(requests), std::string(kShowRequest));
    if (requests >= 0)
        close(requests);
}

// Without XDG_RUNTIME_DIR and without a private folder for the lock in the
// temporary folder, the tray program does not start and says why.
void TestVerbs::trayRefusedWithoutSafeFolder_data() {
    QTest::addColumn<QString>("there"); // at $TMPDIR/zol-<uid>
    QTest::addColumn<int>("exitcode");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing: made, and the start goes on") << "" << 0 << "no display answers";
    QTest::newRow("a symbolic link") << "link" << 1 << "is a symbolic link";
    QTest::newRow("a folder open to others") << "open" << 1 << "is open to other users";
}

void TestVerbs::trayRefusedWithoutSafeFolder() {
    QFETCH(QString, there);
    QFETCH(int, exitcode);
    QFETCH(QString, said);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("zol-%1").arg(getuid()));
    if (there == u"link")
        QVERIFY(QFile::link(tmp.path(), path));
    if (there == u"open") {
        QVERIFY(QDir(tmp.path()).mkdir(path));
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x7755)));
    }
    QProcessEnvironment env = m_bus->environment();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", tmp.path());
    const Run run = runZol({}, env);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitcode);
    QVERIFY2(run.err.contains(said.toUtf8()), run.err.constData());
    if (exitcode != 0)
        QVERIFY(run.err.contains(QFile::encodeName(path)));
    else
        QVERIFY(QFileInfo(path + QStringLiteral("/ZOLMutex.lock")).isFile());
}

void TestVerbs::displayThatIsGoneEndsQuietly_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("showmessage") << QStringList{"showmessage", "Hello"};
    QTest::newRow("tray program") << QStringList{};
}

void TestVerbs::displayThatIsGoneEndsQuietly() {
    // A $DISPLAY left behind by a session that has ended: no X server there.
    QFETCH(QStringList, args);
    QTemporaryDir runtime;
    QProcessEnvironment env = m_bus->environment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    const Run run = runZol(args, env, QStringLiteral("unix:path=/nonexistent/zol-test-x"));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.err.contains("qt.qpa"), run.err.constData());
}

static RegisterTest<TestVerbs> registered;

// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_powerqt.h"

#include "manual/manual.h"
#include "mockbus.h"
#include "platform/linux/dbus/dbusconnection.h"
#include "power/busnotifier.h"
#include "tests/support/envoverride.h"
#include "tests/support/testrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>
#include <systemd/sd-bus.h>

void TestPowerQt::helpTopics_data() {
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("page"); // relative to the manual, "" for no URL
    QTest::addColumn<QString>("anchor");
    QTest::newRow("start page") << true << ""
                                << "index.htm"
                                << "";
    QTest::newRow("page") << true << "::/timer.htm"
                          << "timer.htm"
                          << "";
    QTest::newRow("page and anchor") << true << "::/zol_configuration.htm#hotkeys"
                                     << "zol_configuration.htm"
                                     << "hotkeys";
    QTest::newRow("no manual") << false << "::/timer.htm"
                               << ""
                               << "";
}

void TestPowerQt::helpTopics() {
    QFETCH(bool, manual);
    QFETCH(QString, topic);
    QFETCH(QString, page);
    QFETCH(QString, anchor);
    QTemporaryDir dir;
    if (manual) {
        QFile index(dir.filePath("index.htm"));
        QVERIFY(index.open(QIODevice::WriteOnly));
    }
    const QUrl url = helpUrl(dir.path(), topic);
    if (page.isEmpty()) {
        QVERIFY(url.isEmpty());
        return;
    }
    QCOMPARE(url.toLocalFile(), dir.filePath(page));
    QCOMPARE(url.fragment(), anchor);
}

// The manual opens through xdg-open; when that fails (no browser set up),
// or there is nothing to open it with, the user is told where the manual is.
void TestPowerQt::helpWithoutBrowser_data() {
    QTest::addColumn<int>("exitcode"); // of the xdg-open on PATH; -1: none there
    QTest::addColumn<bool>("told");
    QTest::newRow("a browser opens it") << 0 << false;
    QTest::newRow("no browser set up") << 3 << true;
    QTest::newRow("no xdg-open") << -1 << true;
}

void TestPowerQt::helpWithoutBrowser() {
    QFETCH(int, exitcode);
    QFETCH(bool, told);
    QTemporaryDir bin;
    const QString asked = bin.filePath("asked");
    if (exitcode >= 0) {
        QFile opener(bin.filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(asked).arg(exitcode).toUtf8());
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const EnvOverride path("PATH", bin.path().toLocal8Bit());
    const QString manual = QCoreApplication::applicationDirPath() + QStringLiteral("/help/index.htm");
    QVERIFY2(QFile::exists(manual), "the manual is built beside the program");
    QStringList messages;
    openHelp(QString(), [&](const QString& message) { messages << message; });
    if (exitcode >= 0) {
        QTRY_VERIFY(QFile::exists(asked));
        QFile file(asked);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QUrl(QString::fromUtf8(file.readAll()).trimmed()).toLocalFile(), manual);
        // Its end is seen once the watcher is gone.
        QTRY_VERIFY(QCoreApplication::instance()->findChildren<QProcess*>().isEmpty());
    }
    if (!told) {
        QVERIFY(messages.isEmpty());
        return;
    }
    QTRY_COMPARE(messages.size(), 1);
    QVERIFY(messages[0].startsWith(QStringLiteral("No web browser could be started")));
    QVERIFY(messages[0].contains(manual));
}

// xdg-open hands a file to the browser without its "#section": a place in
// a page is opened through a redirect page in the user's runtime folder,
// private to the user; a folder others may write into is not used.
void TestPowerQt::helpAtASection_data() {
    QTest::addColumn<QString>("topic");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("redirected");
    QTest::newRow("a section, private folder") << "::/zol_configuration.htm#timer" << 0700 << true;
    QTest::newRow("a section, folder others may read") << "::/zol_configuration.htm#hk" << 0755 << true;
    QTest::newRow("a section, folder anyone may write") << "::/zol_configuration.htm#timer" << 01777 << false;
    QTest::newRow("a section, folder the group may write") << "::/timer.htm#top" << 0770 << false;
    QTest::newRow("a page without a section") << "::/timer.htm" << 0700 << false;
}

void TestPowerQt::helpAtASection() {
    QFETCH(QString, topic);
    QFETCH(int, folderMode);
    QFETCH(bool, redirected);
    QTemporaryDir bin;
    QTemporaryDir runtime;
    QVERIFY(chmod(QFile::encodeName(runtime.path()).constData(), folderMode) == 0);
    const QString asked = bin.filePath("asked");
    QFile opener(bin.filePath("xdg-open"));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\n").arg(asked).toUtf8());
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    opener.close();
    const EnvOverride path("PATH", bin.path().toLocal8Bit());
    const EnvOverride folder("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QUrl wanted = helpUrl(QCoreApplication::applicationDirPath() + QStringLiteral("/help"), topic);
    QVERIFY2(!wanted.isEmpty(), "the manual is built beside the program");

    openHelp(topic, [](const QString& message) { QFAIL(qPrintable(message)); });
    QTRY_VERIFY(QFile::exists(asked));
    QTRY_VERIFY(QCoreApplication::instance()->findChildren<QProcess*>().isEmpty());
    QFile answer(asked);
    QVERIFY(answer.open(QIODevice::ReadOnly));
    const QUrl given(QString::fromUtf8(answer.readAll()).trimmed());
    const QStringList left = QDir(runtime.path()).entryList(QDir::Files | QDir::Hidden);
    if (!redirected) {
        QCOMPARE(given, wanted);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
        return;
    }
    // The browser is given the redirect page: a file with no section, mode
    // 0600, alone in the runtime folder, that sends it on to the section.
    QVERIFY(!given.hasFragment());
    const QFileInfo page(given.toLocalFile());
    QCOMPARE(page.absolutePath(), QDir(runtime.path()).absolutePath());
    QCOMPARE(left, QStringList{page.fileName()});
    struct stat info {};
    QVERIFY(lstat(QFile::encodeName(page.filePath()).constData(), &info) == 0);
    QVERIFY(S_ISREG(info.st_mode));
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
    QFile redirect(page.filePath());
    QVERIFY(redirect.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(redirect.readAll());
    const QString target = wanted.toString(QUrl::FullyEncoded);
    QVERIFY2(target.contains(u'#'), qPrintable(target));
    QVERIFY2(html.contains(QStringLiteral("<meta http-equiv=\"refresh\" content=\"0; url=%1\">").arg(target)),
             qPrintable(html));

    // Opened again, at another section: the page is replaced.
    QFile::remove(asked);
    openHelp(QStringLiteral("::/zol_configuration.htm#web"),
             [](const QString& message) { QFAIL(qPrintable(message)); });
    QTRY_VERIFY(QFile::exists(asked));
    QTRY_VERIFY(QCoreApplication::instance()->findChildren<QProcess*>().isEmpty());
    QCOMPARE(QDir(runtime.path()).entryList(QDir::Files | QDir::Hidden), QStringList{page.fileName()});
    QFile again(page.filePath());
    QVERIFY(again.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(again.readAll()).contains(QStringLiteral("zol_configuration.htm#web")));
}

namespace {

int onSignal(sd_bus_message*, void* userdata, sd_bus_error*) {
    ++*static_cast<int*>(userdata);
    return 0;
}

int onReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
    const char* name = nullptr;
    if (!sd_bus_message_is_method_error(m, nullptr))
        sd_bus_message_read(m, "s", &name);
    *static_cast<QString*>(userdata) = QString::fromUtf8(name ? name : "error");
    return 0;
}

// The mock notification service's ActionInvoked(id, "default"); the reply,
// "error: ..." when it failed.
QString emitActionInvoked(MockBus& bus, int id) {
    return bus.call(
        MockBus::Bus::Session, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.DBus.Mock.EmitSignal",
        QStringLiteral("('org.freedesktop.Notifications', 'ActionInvoked', 'us', [<uint32 %1>, <'default'>])").arg(id));
}

} // namespace

void TestPowerQt::busNotifierDeliversRepliesAndSignals() {
    MockBus bus({"notification_daemon"});
    QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    auto connection = platform::DBusConnection::openSession();
    QVERIFY(connection->get());
    BusNotifier notifier(*connection);

    int received = 0;
    QVERIFY(sd_bus_match_signal(connection->get(), nullptr, "org.freedesktop.Notifications",
                                "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked",
                                onSignal, &received) >= 0);
    QString server;
    QVERIFY(sd_bus_call_method_async(connection->get(), nullptr, "org.freedesktop.Notifications",
                                     "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                     "GetServerInformation", onReply, &server, "") >= 0);
    notifier.process();
    // Only the Qt event loop runs from here on.
    QTRY_VERIFY(!server.isEmpty());
    QVERIFY(server != "error");

    const QString emitted = emitActionInvoked(bus, 1);
    QVERIFY2(!emitted.startsWith("error"), qPrintable(emitted));
    QTRY_COMPARE(received, 1);

    // A signal that a synchronous call read off the socket is still delivered.
    const QString again = emitActionInvoked(bus, 2);
    QVERIFY2(!again.startsWith("error"), qPrintable(again));
    QCOMPARE(connection->call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                              "org.freedesktop.Notifications", "GetCapabilities"),
             platform::CallResult::Ok);
    QTRY_COMPARE(received, 2);
}

void TestPowerQt::busNotifierIdleWithoutBus() {
    EnvOverride nobus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zol-test-bus");
    auto connection = platform::DBusConnection::openSession();
    BusNotifier notifier(*connection);
    notifier.process();
    QVERIFY(notifier.findChildren<QSocketNotifier*>().isEmpty());
    // Whatever it queued has run once a call queued after it has.
    bool drained = false;
    QTimer::singleShot(0, &notifier, [&drained] { drained = true; });
    QTRY_VERIFY(drained);
    QVERIFY(!connection->get());
}

// The bus daemon ends: after a few failed tries at reconnecting the user is
// to be told, once; when it is back at the same address the connection is
// made again, the subscriptions with it, whose handler runs once for what
// may have changed meanwhile.
void TestPowerQt::busNotifierFollowsBusRestart() {
    MockBus bus({"notification_daemon"});
    QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    auto connection = platform::DBusConnection::openSession();
    QVERIFY(connection->get());
    platform::setBusRetryDelays(*connection, 20, 80);
    BusNotifier notifier(*connection);
    QSignalSpy unreachable(&notifier, &BusNotifier::unreachable);
    int handled = 0;
    platform::BusSignals subscriptions(*connection);
    subscriptions.reset([&handled] { ++handled; });
    subscriptions.add("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                      "org.freedesktop.Notifications", "ActionInvoked");

    QVERIFY(bus.stopBus(MockBus::Bus::Session));
    QTRY_COMPARE(unreachable.count(), 1);
    QTest::qWait(300); // more tries, still no second notice
    QCOMPARE(unreachable.count(), 1);
    QCOMPARE(handled, 0);

    QVERIFY(bus.startBus(MockBus::Bus::Session));
    QTRY_COMPARE(handled, 1);
    QCOMPARE(connection->call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                              "org.freedesktop.Notifications", "GetCapabilities"),
             platform::CallResult::Ok);
    const QString emitted = emitActionInvoked(bus, 1);
    QVERIFY2(!emitted.startsWith("error"), qPrintable(emitted));
    QTRY_COMPARE(handled, 2);
    QCOMPARE(unreachable.count(), 1);
}

// A call made without waiting whose bus daemon ends before the answer (the
// service still holding it, as while polkit asks for a password) is made
// once more when the bus is back at the same address; its outcome comes once.
void TestPowerQt::callAsyncFollowsBusRestart() {
    MockBus bus({"logind"});
    QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    const QString held = bus.call(MockBus::Bus::System, "org.freedesktop.login1", "/org/freedesktop/login1",
                                  "org.freedesktop.DBus.Mock.AddMethod",
                                  "('org.freedesktop.login1.Manager', 'LockSession', 's', '', 'time.sleep(2)')");
    QVERIFY2(!held.startsWith("error"), qPrintable(held));
    auto connection = platform::DBusConnection::openSystem();
    QVERIFY(connection->get());
    platform::setBusRetryDelays(*connection, 20, 80);
    BusNotifier notifier(*connection);
    QList<platform::CallResult> outcomes;
    QVERIFY(connection->callAsync([&outcomes](platform::DBusConnection::Answer& answer) { outcomes << answer.result; },
                                  0, "org.freedesktop.login1", "/org/freedesktop/login1",
                                  "org.freedesktop.login1.Manager", "LockSession", "s", "auto"));
    QVERIFY(bus.stopBus(MockBus::Bus::System) && bus.startBus(MockBus::Bus::System));
    QTRY_COMPARE(outcomes, QList<platform::CallResult>{platform::CallResult::Ok});
    QCOMPARE(bus.calls("logind"), QStringList{R"(LockSession ["auto"])"});
    QTest::qWait(100);
    QCOMPARE(outcomes.size(), 1);
}

static RegisterTest<TestPowerQt> registered;

#include "tst_powerqt.h"

#include "mockbus.h"
#include "platform/linux/dbusconnection.h"
#include "power/busnotifier.h"
#include "manual/manual.h"
#include "tests/support/envoverride.h"
#include "tests/support/testrunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <systemd/sd-bus.h>

void TestPowerQt::helpTopics_data() {
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("page"); // relative to the manual, "" for no URL
    QTest::addColumn<QString>("anchor");
    QTest::newRow("start page") << true << "" << "index.htm" << "";
    QTest::newRow("page") << true << "::/timer.htm" << "timer.htm" << "";
    QTest::newRow("page and anchor") << true << "::/zol_configuration.htm#hotkeys" << "zol_configuration.htm"
                                     << "hotkeys";
    QTest::newRow("no manual") << false << "::/timer.htm" << "" << "";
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

} // namespace

void TestPowerQt::busNotifierDeliversRepliesAndSignals() {
    MockBus bus({"notification_daemon"});
    QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    auto connection = platform::DBusConnection::openSession();
    QVERIFY(connection->get());
    BusNotifier notifier(*connection);

    int received = 0;
    QVERIFY(sd_bus_match_signal(connection->get(), nullptr, "org.freedesktop.Notifications",
                                "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                "ActionInvoked", onSignal, &received) >= 0);
    QString server;
    QVERIFY(sd_bus_call_method_async(connection->get(), nullptr, "org.freedesktop.Notifications",
                                     "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                     "GetServerInformation", onReply, &server, "") >= 0);
    notifier.process();
    // Only the Qt event loop runs from here on.
    QTRY_VERIFY(!server.isEmpty());
    QVERIFY(server != "error");

    const QString emitted = bus.call(MockBus::Bus::Session, "org.freedesktop.Notifications",
                                     "/org/freedesktop/Notifications", "org.freedesktop.DBus.Mock.EmitSignal",
                                     "('org.freedesktop.Notifications', 'ActionInvoked', 'us', "
                                     "[<uint32 1>, <'default'>])");
    QVERIFY2(!emitted.startsWith("error"), qPrintable(emitted));
    QTRY_COMPARE(received, 1);

    // A signal that a synchronous call read off the socket is still delivered.
    const QString again = bus.call(MockBus::Bus::Session, "org.freedesktop.Notifications",
                                   "/org/freedesktop/Notifications", "org.freedesktop.DBus.Mock.EmitSignal",
                                   "('org.freedesktop.Notifications', 'ActionInvoked', 'us', "
                                   "[<uint32 2>, <'default'>])");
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

static RegisterTest<TestPowerQt> registered;

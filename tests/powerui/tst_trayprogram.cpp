// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"
#include "app/settingsstore.h"
#include "app/trayprogram.h"
#include "core/clock.h"
#include "power/powercommands.h"
#include "power/ui/batterypanelview.h"
#include "power/ui/imagebox.h"
#include "power/ui/powerplanpanel.h"
#include "remote/remotepassword.h"
#include "tests/power/verbcalls.h"
#include "tests/powerui/ppdmock.h"
#include "tests/support/envoverride.h"
#include "tests/support/mockbus.h"
#include "tests/support/testrunner.h"
#include "tests/support/translationscope.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr const char* kUPower = "org.freedesktop.UPower";
constexpr const char* kDisplay = "/org/freedesktop/UPower/devices/DisplayDevice";

// A settings folder of the test's own, and an empty current folder, where
// the skins are looked for.
struct ProgramFolders {
    QTemporaryDir home;
    EnvOverride configHome{"XDG_CONFIG_HOME", home.filePath("config").toUtf8()};
    EnvOverride configDirs{"XDG_CONFIG_DIRS", home.filePath("etc").toUtf8()};
    QString oldCwd = QDir::currentPath();
    ProgramFolders() { QDir::setCurrent(home.path()); }
    ~ProgramFolders() { QDir::setCurrent(oldCwd); }
};

// The tray program started on the default settings with `edit`'s changes,
// saved in the user's file first; null when they could not be saved.
std::unique_ptr<TrayProgram> startedWith(const std::function<void(Settings&, ScheduledTask&, double now)>& edit) {
    const SystemClock clock;
    Settings params;
    ScheduledTask task;
    defaultParams(params, task, clock.now());
    edit(params, task, clock.now());
    SettingsStore store;
    if (!store.saveSettingsTo(store.locations().user, params, task))
        return nullptr;
    auto wiring = std::make_unique<TrayProgram>();
    wiring->start();
    return wiring;
}
// The tray program started on mock logind, UPower and notifications
// (logind's template parameters as JSON).
struct LogindTray {
    explicit LogindTray(const QString& logindParameters = {})
        : bus(QStringList{"logind", "upower", "notification_daemon"},
              logindParameters.isEmpty() ? QList<QPair<QString, QString>>{}
                                         : QList<QPair<QString, QString>>{{"logind", logindParameters}}) {}
    // The buses and the folders are there, and the program has started.
    bool start() {
        if (!bus.isRunning() || !folders.home.isValid())
            return false;
        wiring = std::make_unique<TrayProgram>();
        wiring->start();
        return true;
    }
    MainWindow& form() { return wiring->mainWindow(); }

    MockBus bus;
    ProgramFolders folders;
    std::unique_ptr<TrayProgram> wiring;
};

} // namespace

// The tray program as it runs, its system bus on mock daemons: the battery
// panel and the tray hint follow UPower, the plan panel and the menu follow
// power-profiles-daemon.
class TestTrayProgram : public QObject {
    Q_OBJECT
private slots:
    void batteryAndPlans();
    void resetEndsTheArmedTask();
    void commandThatCannotStartIsTold();
    void menuAsksAtTheScreen();
    void menuGreysOutWhatLogindRefuses();
    void platformTextsFollowTheLocale();
    void slowLogindHoldsNothingUp();
    void busRestartIsFollowed();
    void serverGetsAPasswordOfItsOwn_data();
    void serverGetsAPasswordOfItsOwn();
};

void TestTrayProgram::batteryAndPlans() {
    MockBus bus(QStringList{"upower", "power_profiles_daemon", "notification_daemon"});
    QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    QVERIFY(makePpdStrict(bus));
    const QString setDevice = QStringLiteral("org.freedesktop.DBus.Properties.Set");
    const char* const setup[][2] = {{"Type", "uint32 2"},
                                    {"State", "uint32 2"},
                                    {"Percentage", "85.0"},
                                    {"TimeToEmpty", "int64 7500"},
                                    {"IsPresent", "true"}};
    for (const auto& s : setup)
        QVERIFY(!bus.call(MockBus::Bus::System, kUPower, kDisplay, setDevice,
                          QStringLiteral("('org.freedesktop.UPower.Device', '%1', <%2>)").arg(s[0], s[1]))
                     .startsWith("error"));
    QVERIFY(!bus.call(MockBus::Bus::System, kUPower, "/org/freedesktop/UPower", setDevice,
                      "('org.freedesktop.UPower', 'OnBattery', <true>)")
                 .startsWith("error"));

    ProgramFolders folders;
    QVERIFY(folders.home.isValid());
    auto wiring = std::make_unique<TrayProgram>();
    MainWindow& form = wiring->mainWindow();
    wiring->start();
    QCOMPARE(form.logic().failedStep(), 0);

    QCOMPARE(form.batteryPanel->powerSourceLabel->text(), QStringLiteral("Battery"));
    QCOMPARE(form.batteryPanel->batteryStatusLabel->text(), QStringLiteral("85%, not charging"));
    QCOMPARE(form.batteryPanel->chargeImageBox->image(), 6);
    QCOMPARE(form.trayIcon->toolTip(), QStringLiteral("ZOL - Battery 85%, 0:02:05 d:h:m left"));
    QVERIFY(form.planPanel);
    QCOMPARE(form.planPanel->planMarks[1]->image(), 9);
    QVERIFY(form.planAction2->isChecked());

    // Well inside the first 10 seconds of the refresh timer.
    QVERIFY(!bus.call(MockBus::Bus::System, kUPower, kDisplay, setDevice,
                      "('org.freedesktop.UPower.Device', 'Percentage', <18.0>)")
                 .startsWith("error"));
    QTRY_COMPARE_WITH_TIMEOUT(form.batteryPanel->batteryStatusLabel->text(), QStringLiteral("18%, not charging"), 5000);
    QCOMPARE(form.batteryPanel->chargeImageBox->image(), 3);
    QCOMPARE(form.trayIcon->toolTip(), QStringLiteral("ZOL - Battery 18%, 0:02:05 d:h:m left"));

    bus.clearCalls("power_profiles_daemon");
    form.planPanel->planButtons[2]->click();
    QCOMPARE(form.planPanel->planMarks[2]->image(), 9);
    QCOMPARE(form.planPanel->planMarks[1]->image(), -1);
    QVERIFY(form.planAction3->isChecked());
    form.planAction1->trigger(); // the window runs menu handlers after the menu has closed
    QTRY_COMPARE(form.planPanel->planMarks[0]->image(), 9);
    QVERIFY(form.planAction1->isChecked());
    QVERIFY(!form.planAction3->isChecked());
    // One request per click, none from the marking.
    QCOMPARE(bus.calls("power_profiles_daemon"),
             (QStringList{R"(Set ["net.hadess.PowerProfiles", "ActiveProfile", "performance"])",
                          R"(Set ["net.hadess.PowerProfiles", "ActiveProfile", "power-saver"])"}));
    QCOMPARE(bus.call(MockBus::Bus::System, "net.hadess.PowerProfiles", "/net/hadess/PowerProfiles",
                      "org.freedesktop.DBus.Properties.Get", "('net.hadess.PowerProfiles', 'ActiveProfile')"),
             QStringLiteral("(<'power-saver'>,)"));
}

// "Reset all parameters to default" clears the task; one that was armed
// stops with it, instead of firing at its old moment with the default,
// empty command.
void TestTrayProgram::resetEndsTheArmedTask() {
    MockBus bus(QStringList{"upower", "notification_daemon"});
    QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    ProgramFolders folders;
    QVERIFY(folders.home.isValid());
    const auto wiring = startedWith([](Settings&, ScheduledTask& task, double now) {
        task.command = QStringLiteral("true");
        task.datetime = now + 1.0; // a day ahead
        task.enabled = true;
    });
    QVERIFY(wiring);
    MainWindow& form = wiring->mainWindow();
    QCOMPARE(form.logic().failedStep(), 0);
    QVERIFY(!form.timerStatusButton->isHidden());
    emit form.timerHintWanted();
    QVERIFY(form.timerButton->toolTip().startsWith(QStringLiteral("Timer scheduled to ")));

    wiring->resetSettings();
    QVERIFY(form.timerStatusButton->isHidden());
    emit form.timerHintWanted();
    QCOMPARE(form.timerButton->toolTip(), QStringLiteral("Timer"));
}

// A command line the user set that starts nothing says so in a balloon.
void TestTrayProgram::commandThatCannotStartIsTold() {
    MockBus bus(QStringList{"upower", "notification_daemon"});
    QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    ProgramFolders folders;
    QVERIFY(folders.home.isValid());
    const auto wiring = startedWith([](Settings& params, ScheduledTask&, double) {
        params.misc_traycommandline = QStringLiteral("sh -c 'touch made");
    });
    QVERIFY(wiring);
    MainWindow& form = wiring->mainWindow();
    QCOMPARE(form.logic().failedStep(), 0);
    bus.clearCalls("notification_daemon");
    form.logic().trayDoubleClick();
    QStringList notes;
    QTRY_COMPARE((notes = bus.calls("notification_daemon").filter("Notify")).size(), 1);
    const QString said = "\"Quellwatt\", \"Could not start \\\"sh -c 'touch made\\\": "
                         "the ' at character 7 is not closed\"";
    QVERIFY2(notes.first().contains(said), qPrintable(notes.first()));
    QVERIFY(!QFile::exists(folders.home.filePath("made")));
}

// The power menu's requests are made by the user at the screen: logind is
// asked with interactive = true, so polkit may ask for a password; the remote
// pages' requests are not. A refusal is told in a balloon.
void TestTrayProgram::menuAsksAtTheScreen() {
    LogindTray tray;
    QVERIFY2(tray.start(), qPrintable(tray.bus.errorText()));
    MockBus& bus = tray.bus;
    MainWindow& form = tray.form();

    form.shutdownAction->trigger();
    form.sleepAction->trigger();
    QTRY_COMPARE(bus.calls("logind"), (QStringList{"PowerOff [true]", "Suspend [true]"}));
    bus.clearCalls("logind");
    // As the remote command processor runs "/command/shutdown".
    QVERIFY(powerCommand(PowerCommandId::Shutdown).run(tray.wiring->powerActions()));
    QTRY_COMPARE(bus.calls("logind"), QStringList{"PowerOff [false]"});

    const QString error = QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired");
    const QString failed = setRefusal(bus, "logind", "Reboot", "b", error, "Interactive authentication required.");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    bus.clearCalls("notification_daemon");
    form.restartAction->trigger();
    QTRY_COMPARE(bus.calls("notification_daemon").filter(QRegularExpression("^Notify ")).size(), 1);
    const QString balloon = bus.calls("notification_daemon").filter(QRegularExpression("^Notify ")).front();
    QVERIFY2(
        balloon.contains("org.freedesktop.login1 refused Reboot: Interactive authentication required. (" + error + ")"),
        qPrintable(balloon));
}

// Each time the power menu opens, what logind's CanPowerOff, CanReboot,
// CanSuspend and CanHibernate answer "na" or "no" is greyed out with the
// reason as its tooltip; "challenge" (after a password) stays enabled.
void TestTrayProgram::menuGreysOutWhatLogindRefuses() {
    LogindTray tray(R"({"CanPowerOff": "na", "CanReboot": "no", "CanSuspend": "challenge"})");
    QVERIFY2(tray.start(), qPrintable(tray.bus.errorText()));
    MockBus& bus = tray.bus;
    MainWindow& form = tray.form();
    const auto open = [&form] {
        form.powerMenu->popup(QPoint(0, 0));
        form.powerMenu->hide();
    };
    open();
    struct Item {
        QAction* action;
        QString reason; // empty: enabled
    };
    const QString na = QStringLiteral("Not available on this machine (logind's CanPowerOff answers \"na\")");
    const QString no = QStringLiteral("Not allowed for this user (logind's CanReboot answers \"no\")");
    const Item items[] = {{form.shutdownAction, na},       {form.forceShutdownAction, na}, {form.restartAction, no},
                          {form.forceRestartAction, no},   {form.sleepAction, {}},         {form.hibernateAction, {}},
                          {form.lockWorkstationAction, {}}};
    // The menu does not wait for the answers: they change it when they come.
    for (const Item& item : items) {
        QTRY_COMPARE(item.action->isEnabled(), item.reason.isEmpty());
        QCOMPARE(item.action->toolTip(), item.reason.isEmpty() ? item.action->text() : item.reason);
    }
    QVERIFY(form.powerMenu->toolTipsVisible());
    QVERIFY(form.advancedMenu->toolTipsVisible());

    // Asked anew at each opening.
    const QString reply = bus.call(MockBus::Bus::System, "org.freedesktop.login1", "/org/freedesktop/login1",
                                   "org.freedesktop.DBus.Mock.AddMethod",
                                   "('org.freedesktop.login1.Manager', 'CanPowerOff', '', 's', 'ret = \"yes\"')");
    QVERIFY2(!reply.startsWith("error"), qPrintable(reply));
    open();
    QTRY_VERIFY(form.shutdownAction->isEnabled());
    QCOMPARE(form.shutdownAction->toolTip(), form.shutdownAction->text());
    QVERIFY(!form.restartAction->isEnabled());
}

// Under a German locale the texts made below Qt are German where the
// desktop shows them: a greyed-out item's reason, why a command line can't
// start, the frame around a service's refusal (its own words as it sent them).
void TestTrayProgram::platformTextsFollowTheLocale() {
    TranslationScope german({{"LANG", QByteArray("de_DE.UTF-8")}});
    LogindTray tray(R"({"CanPowerOff": "na", "CanReboot": "no"})");
    Settings params;
    ScheduledTask task;
    defaultParams(params, task, SystemClock().now());
    params.misc_traycommandline = QStringLiteral("sh -c 'touch made");
    SettingsStore store;
    QVERIFY(store.saveSettingsTo(store.locations().user, params, task));
    QVERIFY2(tray.start(), qPrintable(tray.bus.errorText()));
    MockBus& bus = tray.bus;
    MainWindow& form = tray.form();
    form.powerMenu->popup(QPoint(0, 0));
    form.powerMenu->hide();
    QTRY_VERIFY(!form.shutdownAction->isEnabled());
    QCOMPARE(form.shutdownAction->toolTip(),
             QStringLiteral("Auf diesem Rechner nicht verfügbar (logind antwortet auf CanPowerOff mit \"na\")"));
    QTRY_VERIFY(!form.restartAction->isEnabled());
    QCOMPARE(form.restartAction->toolTip(),
             QStringLiteral("Für diesen Benutzer nicht erlaubt (logind antwortet auf CanReboot mit \"no\")"));

    const auto balloonAfter = [&bus](const std::function<void()>& action) {
        bus.clearCalls("notification_daemon");
        action();
        QStringList notes;
        if (!QTest::qWaitFor([&] { return !(notes = bus.calls("notification_daemon").filter("Notify")).isEmpty(); }))
            return QString();
        return notes.first();
    };
    QString balloon = balloonAfter([&form] { form.logic().trayDoubleClick(); });
    QVERIFY2(balloon.contains("\"\\\"sh -c 'touch made\\\" konnte nicht gestartet werden: "
                              "das ' an Zeichen 7 wird nicht geschlossen\""),
             qPrintable(balloon));

    const QString error = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    const QString failed = setRefusal(bus, "logind", "Suspend", "b", error, "Permission denied");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    balloon = balloonAfter([&form] { form.sleepAction->trigger(); });
    QVERIFY2(balloon.contains("org.freedesktop.login1 hat Suspend abgelehnt: Permission denied (" + error + ")"),
             qPrintable(balloon));
}

// logind answers a second late, as while polkit asks for a password: the
// menu opens without waiting for CanPowerOff and greys the item out when the
// answer comes; the menu's and the remote page's requests return at once,
// the program's event loop runs on meanwhile, and each refusal is told in a
// balloon when it comes.
void TestTrayProgram::slowLogindHoldsNothingUp() {
    LogindTray tray;
    QVERIFY2(tray.start(), qPrintable(tray.bus.errorText()));
    MockBus& bus = tray.bus;
    MainWindow& form = tray.form();
    const auto answerLate = [&bus](const QString& member, const QString& in, const QString& out, const QString& then) {
        const QString reply = bus.call(MockBus::Bus::System, "org.freedesktop.login1", "/org/freedesktop/login1",
                                       "org.freedesktop.DBus.Mock.AddMethod",
                                       QStringLiteral("('org.freedesktop.login1.Manager', '%1', '%2', '%3', "
                                                      "\"time.sleep(1)\\n%4\")")
                                           .arg(member, in, out, then));
        return reply.startsWith("error") ? reply : QString();
    };
    QString failed = answerLate("CanPowerOff", "", "s", "ret = 'na'");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    form.powerMenu->popup(QPoint(0, 0));
    QVERIFY(form.shutdownAction->isEnabled()); // not answered yet
    QTRY_VERIFY(!form.shutdownAction->isEnabled());
    QVERIFY(form.shutdownAction->toolTip().contains("CanPowerOff answers \"na\""));
    form.powerMenu->hide();

    const QString error = QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired");
    const QString refuse =
        QStringLiteral("raise dbus.exceptions.DBusException('Interactive authentication required.', name='%1')")
            .arg(error);
    for (const char* member : {"Suspend", "PowerOff"}) {
        failed = answerLate(member, "b", "", refuse);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    bus.clearCalls("logind");
    bus.clearCalls("notification_daemon");
    const auto refusals = [&bus](const QString& member) {
        return bus.calls("notification_daemon")
            .filter(QRegularExpression("^Notify .*org.freedesktop.login1 refused " + member + ": "));
    };
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(20);
    form.sleepAction->trigger();
    // Run right after the item's handler (queued, as menu handlers are):
    // the handler has returned before logind answered.
    std::optional<QStringList> toldThen;
    QMetaObject::invokeMethod(
        &form, [&] { toldThen = refusals("Suspend"); }, Qt::QueuedConnection);
    QTRY_VERIFY(toldThen);
    QVERIFY2(toldThen->isEmpty(), qPrintable(toldThen->join(u'\n')));
    // As the remote command processor runs "/command/shutdown" (which the
    // menu has greyed out).
    QVERIFY(powerCommand(PowerCommandId::Shutdown).run(tray.wiring->powerActions()));
    QVERIFY(refusals("PowerOff").isEmpty());

    QTRY_COMPARE(refusals("Suspend").size(), 1);
    QVERIFY2(ticks > 0, "the event loop stood still while logind was answering");
    QTRY_COMPARE(refusals("PowerOff").size(), 1);
    for (const QString member : {"Suspend", "PowerOff"})
        QVERIFY2(refusals(member).front().contains("Interactive authentication required. (" + error + ")"),
                 qPrintable(refusals(member).front()));
    QCOMPARE(bus.calls("logind"), (QStringList{"Suspend [true]", "PowerOff [false]"}));
}

// The system and the session bus daemons restart at the same address: the
// next remote commands reach the new logind, a plan switch the new
// power-profiles-daemon, and its changes are followed again; a balloon
// reaches the new notification service.
void TestTrayProgram::busRestartIsFollowed() {
    MockBus bus(QStringList{"logind", "upower", "power_profiles_daemon", "notification_daemon"});
    QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    ProgramFolders folders;
    QVERIFY(folders.home.isValid());
    auto wiring = std::make_unique<TrayProgram>();
    MainWindow& form = wiring->mainWindow();
    wiring->start();
    QVERIFY(form.planPanel);

    QVERIFY(bus.stopBus(MockBus::Bus::System) && bus.startBus(MockBus::Bus::System));
    QVERIFY(bus.stopBus(MockBus::Bus::Session) && bus.startBus(MockBus::Bus::Session));
    QVERIFY(makePpdStrict(bus));
    // At once, before the event loop has seen the old connections close.
    for (int i = 0; i < 3; ++i)
        powerCommand(PowerCommandId::LockWorkstation).run(wiring->powerActions());
    QTRY_COMPARE(bus.calls("logind"), QStringList(3, R"(LockSession ["auto"])"));
    form.planPanel->planButtons[2]->click();
    QCOMPARE(bus.calls("power_profiles_daemon"),
             QStringList{R"(Set ["net.hadess.PowerProfiles", "ActiveProfile", "performance"])"});
    QVERIFY(!bus.call(MockBus::Bus::System, "net.hadess.PowerProfiles", "/net/hadess/PowerProfiles",
                      "org.freedesktop.DBus.Properties.Set",
                      "('net.hadess.PowerProfiles', 'ActiveProfile', <'power-saver'>)")
                 .startsWith("error"));
    QTRY_COMPARE(form.planPanel->planMarks[0]->image(), 9);
    form.showBalloon(QStringLiteral("Quellwatt"), QStringLiteral("After the restart"), 1000);
    QTRY_VERIFY(!bus.calls("notification_daemon").filter(QRegularExpression("^Notify .*After the restart")).isEmpty());
}

static RegisterTest<TestTrayProgram> registered;
#include "tst_trayprogram.moc"

void TestTrayProgram::serverGetsAPasswordOfItsOwn_data() {
    QTest::addColumn<QString>("password"); // web_pass before the first start
    QTest::addColumn<bool>("drawn");
    QTest::newRow("the default every install shares") << QStringLiteral("kelp") << true;
    QTest::newRow("one the user chose") << QStringLiteral("s3cret") << false;
    QTest::newRow("an empty one the user chose") << QString() << false;
}

// A server started on the default password gets one of its own before it
// answers: in the settings file at once, scrambled, told once in a balloon,
// and kept at the next start; a password the user chose is never replaced.
void TestTrayProgram::serverGetsAPasswordOfItsOwn() {
    QFETCH(QString, password);
    QFETCH(bool, drawn);
    MockBus bus(QStringList{"upower", "notification_daemon"});
    QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    ProgramFolders folders;
    QVERIFY(folders.home.isValid());
    QTcpServer probe; // a free port
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QString port = QString::number(probe.serverPort());
    probe.close();
    const auto edit = [&](Settings& params, ScheduledTask&, double) {
        params.web_auto = true;
        params.web_port = port;
        params.web_pass = password;
    };
    const QString file = SettingsStore().locations().user;
    const auto storedPassword = [&file] {
        return QSettings(file, QSettings::NativeFormat).value("web_pass").toString();
    };
    const auto balloons = [&bus](const QString& text) {
        return bus.calls("notification_daemon").filter("Notify").filter(text).size();
    };

    auto wiring = startedWith(edit);
    QVERIFY(wiring);
    QCOMPARE(wiring->mainWindow().logic().failedStep(), 0);
    const QString stored = storedPassword();
    const QString inUse = wiring->currentSettings().web_pass;
    QCOMPARE(stored, scrambleStr(inUse)); // saved already, as the password is stored
    // A balloon after the start: once it is there, any of the start's are.
    const auto noPasswordBalloon = [&] {
        wiring->showBalloon(QStringLiteral("Quellwatt"), QStringLiteral("marker"));
        return QTest::qWaitFor([&] { return balloons(QStringLiteral("marker")) == 1; }) &&
               balloons(QStringLiteral("password")) == 0;
    };
    if (!drawn) {
        QCOMPARE(inUse, password);
        QVERIFY(noPasswordBalloon());
        return;
    }
    QVERIFY(inUse != password);
    QVERIFY(stored != inUse);
    QCOMPARE(inUse.size(), kRemotePasswordLength);
    for (const QChar c : inUse)
        QVERIFY2(QByteArray(kRemotePasswordAlphabet).contains(char(c.unicode())), qPrintable(inUse));
    // One balloon tells where the password is shown; none shows it, as the
    // desktop keeps notifications in a history.
    QTRY_COMPARE(balloons(QStringLiteral("password of its own")), 1);
    QCOMPARE(balloons(inUse), 0);

    // The next start finds the drawn one and keeps it, without a word.
    wiring.reset();
    bus.clearCalls("notification_daemon");
    wiring = std::make_unique<TrayProgram>();
    wiring->start();
    QCOMPARE(wiring->currentSettings().web_pass, inUse);
    QCOMPARE(storedPassword(), stored);
    QVERIFY(noPasswordBalloon());
}

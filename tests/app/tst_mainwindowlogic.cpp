// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's logic against a recording view: the start-up
// sequence's order and its error path, show/hide, the tray clicks, the red
// power button and the way out.

#include "app/mainwindowlogic.h"
#include "app/settingsstore.h"
#include "core/errortext.h"
#include "fakeplatform.h"
#include "platform/autostart.h"
#include "tests/app/xdgtree.h"
#include "tests/support/envoverride.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

constexpr double kNow = 46015.5;

// Records every call as a word; the window's visibility is a flag.
class RecordingView : public MainWindowView {
public:
    bool windowVisible() const override { return visible; }
    void showWindow() override {
        log << "show";
        visible = true;
    }
    void hideWindow() override {
        log << "hide";
        visible = false;
    }
    void closeWindow() override { log << "close"; }
    void removePlanPanel() override { log << "removeplanpanel"; }
    void loadPlanSkins() override { log << "loadplanskins"; }
    void loadLogoSkin() override { log << "loadlogoskin"; }
    void showLogo(bool logo) override { log << (logo ? "showlogo" : "showbattery"); }
    void setCpuMeterItemEnabled(bool enabled) override { log << (enabled ? "meteritem on" : "meteritem off"); }
    void placeWindow() override { log << "placewindow"; }
    void popUpPowerMenu() override { log << "powermenu"; }
    void showError(const QString& text) override { errors << text; }
    void showMessage(const QString& text) override { messages << text; }
    void openHelp(const QString& topic) override { log << "help" + topic; }
    void showAbout() override { log << "about"; }
    bool trayAvailable() const override { return tray; }
    void startClickWait(int ms) override { clickWait = ms; }
    void stopClickWait() override { clickWait = 0; }

    QStringList log, errors, messages;
    bool visible = false;
    bool tray = true;
    int clickWait = 0; // the wait running for a second click, in ms
};

// A logic over the recording view, fake power services and a temporary
// settings tree; every start-up hook logs its name.
struct Rig {
    Rig()
        : actions(platform.actions()), main(
                                           params, timerInfo, store, *actions, view, [] { return kNow; },
                                           [this](const QString& commandLine) { started << commandLine; }) {
        MainWindowLogic::StartupHooks& s = main.startup;
        const auto logs = [this](const char* name) { return [this, name] { view.log << name; }; };
        s.registerHotkeys = logs("registerhotkeys");
        s.readOsVersion = logs("readosversion");
        s.resumeTask = logs("resumetask");
        s.createCpuMeter = [this] {
            view.log << "createcpumeter";
            return params.idle_cpumeterenable;
        };
        s.updatePowerLabels = logs("updatepowerlabels");
        s.resetPlanSwitchDelay = logs("resetppswitchdelay");
        s.updateBatteryStatus = logs("updatebatterystatus");
        s.startBatteryTimer = logs("startbatterytimer");
        s.checkActivePowerPlan = logs("checkactivepowerplan");
        s.startServer = logs("startserver");
        main.closing = logs("closing");
        main.noTrayBalloon = [this](const QString& title, const QString& text) { balloons << title + ": " + text; };
    }

    // A settings file with these values over the defaults.
    void storeSettings(const QList<QPair<QString, QString>>& values) {
        Settings p;
        ScheduledTask t;
        defaultParams(p, t, kNow);
        QVERIFY(store.saveSettings(p, t));
        QSettings file(tree.userFile(), QSettings::NativeFormat);
        for (const auto& [name, value] : values)
            file.setValue(name, value);
    }

    XdgTree tree;
    SettingsStore store;
    Settings params;
    ScheduledTask timerInfo;
    FakePlatform platform;
    std::unique_ptr<PowerActions> actions;
    RecordingView view;
    QStringList started, balloons;
    MainWindowLogic main;
};

const QStringList kFullStart = {
    "registerhotkeys",    "readosversion",       "resumetask",        "loadplanskins",        "loadlogoskin",
    "showbattery",        "createcpumeter",      "meteritem on",      "placewindow",          "updatepowerlabels",
    "resetppswitchdelay", "updatebatterystatus", "startbatterytimer", "checkactivepowerplan",
};

} // namespace

class TestMainWindowLogic : public QObject {
    Q_OBJECT

private slots:
    // First start: every step in its order, the settings at their defaults,
    // only the tray icon (the window stays hidden).
    void startupOrder() {
        Rig rig;
        rig.params.hk = QStringLiteral("from before");
        rig.main.runStartup();
        QCOMPARE(rig.view.log, kFullStart);
        QVERIFY(rig.view.errors.isEmpty());
        QCOMPARE(rig.main.failedStep(), 0);
        QVERIFY(!rig.view.visible);
        QCOMPARE(rig.params.web_pass, QStringLiteral("kelp"));
        QCOMPARE(rig.timerInfo.datetime, kNow);
        QVERIFY(!rig.main.sessionEnding);
    }

    // The settings choose the branches of steps 6, 8, 9 and 17.
    void startupBranches() {
        Rig rig;
        rig.storeSettings({{"pp_disable", "1"}, {"bat_disable", "1"}, {"idle_cpumeterenable", "0"}, {"web_auto", "1"}});
        rig.main.runStartup();
        QStringList expected = kFullStart;
        expected.replace(expected.indexOf("loadplanskins"), "removeplanpanel");
        expected.replace(expected.indexOf("showbattery"), "showlogo");
        expected.replace(expected.indexOf("meteritem on"), "meteritem off");
        expected << "startserver";
        QCOMPARE(rig.view.log, expected);
    }

    // A failing step ends the sequence there; its message is shown once with
    // the period rule, and the program runs on with the steps done so far,
    // and with the CPU idle monitor (step 9) made all the same, so a task
    // that waits for idle still runs and the meter can be shown.
    void failingStep_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("done"); // steps of kFullStart done before
        QTest::newRow("settings") << ""
                                  << ""
                                  << "''many'' is not a valid integer value." << 2 << 0;
        QTest::newRow("server, closing parenthesis") << "startserver"
                                                     << "Address in use (#98 in bind)"
                                                     << "Address in use (#98 in bind)" << 17 << 14;
        QTest::newRow("resume, a letter") << "resumetask"
                                          << "Broken task"
                                          << "Broken task." << 5 << 2;
        QTest::newRow("meter, has its period") << "createcpumeter"
                                               << "No counters."
                                               << "No counters." << 9 << 6;
    }
    void failingStep() {
        QFETCH(QString, failing);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(int, step);
        QFETCH(int, done);
        Rig rig;
        if (failing.isEmpty())
            rig.storeSettings({{"idle_maxcpu", "many"}, {"web_auto", "1"}, {"pp_3", "Kept"}});
        else
            rig.storeSettings({{"web_auto", "1"}});
        const auto fail = [message] { throw std::runtime_error(message.toStdString()); };
        if (failing == u"startserver")
            rig.main.startup.startServer = fail;
        if (failing == u"resumetask")
            rig.main.startup.resumeTask = fail;
        if (failing == u"createcpumeter")
            rig.main.startup.createCpuMeter = [fail] { return fail(), true; };

        rig.main.runStartup();
        QCOMPARE(rig.view.errors, QStringList{shown});
        QCOMPARE(rig.main.failedStep(), step);
        QVERIFY(!rig.view.visible);
        QStringList expected = kFullStart.mid(0, done);
        if (step < 9)
            expected << "createcpumeter"
                     << "meteritem on";
        QCOMPARE(rig.view.log, expected);
        if (step == 2)
            QCOMPARE(rig.params.pp_3, QStringLiteral("Kept")); // read although after the bad value
    }

    void errorText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Unable to create directory"
                                << "Unable to create directory.";
        QTest::newRow("digit") << "code 5"
                               << "code 5.";
        QTest::newRow("period") << "Done."
                                << "Done.";
        QTest::newRow("exclamation mark") << "Stop!"
                                          << "Stop!";
        QTest::newRow("closing parenthesis") << "(x)"
                                             << "(x)";
        QTest::newRow("colon comes after the period") << "x:"
                                                      << "x:.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(::errorText(message), shown);
    }

    // Close hides; "Exit" and the end of the session really close, and the
    // real close saves the settings.
    void closing() {
        Rig rig;
        rig.main.runStartup();
        rig.main.showMainWindow();
        QVERIFY(!rig.main.closeQuery());
        QVERIFY(!rig.view.visible);

        rig.params.pp_1 = QStringLiteral("Saved at exit");
        rig.view.log.clear();
        rig.main.exitClick();
        QVERIFY(rig.main.sessionEnding);
        QCOMPARE(rig.view.log, QStringList{"close"});
        QVERIFY(rig.main.closeQuery());
        rig.main.windowClosed();
        QCOMPARE(rig.view.log.last(), QStringLiteral("closing"));
        QCOMPARE(QSettings(rig.tree.userFile(), QSettings::NativeFormat).value("pp_1").toString(),
                 QStringLiteral("Saved at exit"));
    }

    void sessionEnd() {
        Rig rig;
        rig.main.runStartup();
        QVERIFY(rig.main.queryEndSession());
        QVERIFY(rig.main.sessionEnding);
        // A session end that another program cancelled: the next close ends.
        QVERIFY(rig.main.closeQuery());
    }

    // A click toggles; a double click (which first arrives as a click)
    // leaves the window as it was and starts the command, if there is one.
    void trayClicks_data() {
        QTest::addColumn<QString>("commandline");
        QTest::addColumn<bool>("visibleafter");
        QTest::newRow("no command") << "" << true;
        QTest::newRow("a command") << "zol lockworkstation" << false;
    }
    void trayClicks() {
        QFETCH(QString, commandline);
        QFETCH(bool, visibleafter);
        Rig rig;
        rig.main.runStartup();
        rig.params.misc_traycommandline = commandline;
        rig.main.trayClick();
        rig.main.trayDoubleClick();
        QCOMPARE(rig.view.visible, visibleafter);
        QCOMPARE(rig.started, commandline.isEmpty() ? QStringList() : QStringList{commandline});
    }

    // trayIcon activations as they come from the desktop's tray: "click <ms>"
    // (every tray), "double <ms>" (an X11 tray's own double click after its
    // click), "due" (the first click's wait has run out). Two within the
    // double-click interval of 400 ms are a double click: the window as it
    // was and the command started, or with no command one toggle.
    void trayActivations_data() {
        QTest::addColumn<QString>("commandline");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("visibleafter");
        QTest::addColumn<bool>("started");
        const QString command = QStringLiteral("zol lockworkstation");
        QTest::newRow("click, no command: at once") << "" << QStringList{"click 0"} << true << false;
        QTest::newRow("double click, no command: one toggle")
            << "" << QStringList{"click 0", "click 250"} << true << false;
        QTest::newRow("two slow clicks, no command") << "" << QStringList{"click 0", "click 900"} << false << false;
        QTest::newRow("click with a command: waits") << command << QStringList{"click 0"} << false << false;
        QTest::newRow("click with a command: then toggles")
            << command << QStringList{"click 0", "due"} << true << false;
        QTest::newRow("double click with a command")
            << command << QStringList{"click 0", "click 250", "due"} << false << true;
        QTest::newRow("X11 tray's double click with a command")
            << command << QStringList{"click 0", "double 250", "due"} << false << true;
        QTest::newRow("X11 tray's double click, no command")
            << "" << QStringList{"click 0", "double 250"} << true << false;
        QTest::newRow("the wait ran out just before the second")
            << command << QStringList{"click 0", "due", "click 390"} << false << true;
        QTest::newRow("two slow clicks with a command")
            << command << QStringList{"click 0", "due", "click 900", "due"} << false << false;
    }
    void trayActivations() {
        QFETCH(QString, commandline);
        QFETCH(QStringList, events);
        QFETCH(bool, visibleafter);
        QFETCH(bool, started);
        Rig rig;
        rig.main.runStartup();
        rig.params.misc_traycommandline = commandline;
        for (const QString& event : events) {
            const QString kind = event.section(u' ', 0, 0);
            if (kind == u"due") {
                if (rig.view.clickWait > 0) {
                    QCOMPARE(rig.view.clickWait, 400);
                    rig.view.clickWait = 0;
                    rig.main.trayClickDue();
                }
                continue;
            }
            rig.main.trayActivated(event.section(u' ', 1).toLongLong(), 400, kind == u"double");
        }
        QCOMPARE(rig.view.visible, visibleafter);
        QCOMPARE(rig.started, started ? QStringList{commandline} : QStringList());
    }

    // Each showing refreshes the active plan and the battery.
    void formShow() {
        Rig rig;
        rig.main.runStartup();
        rig.view.log.clear();
        rig.main.trayClick();
        QCOMPARE(rig.view.log, QStringList({"show", "checkactivepowerplan", "updatebatterystatus"}));
        rig.view.log.clear();
        rig.main.trayClick();
        QCOMPARE(rig.view.log, QStringList{"hide"});
    }

    void redPowerButton_data() {
        QTest::addColumn<bool>("hides");
        QTest::newRow("hides the window") << true;
        QTest::newRow("keeps the window") << false;
    }
    void redPowerButton() {
        QFETCH(bool, hides);
        Rig rig;
        rig.main.runStartup();
        rig.main.showMainWindow();
        rig.params.misc_redbuttonhideszol = hides;
        rig.view.log.clear();
        rig.main.powerButtonClick();
        QCOMPARE(rig.view.log, hides ? QStringList({"hide", "powermenu"}) : QStringList{"powermenu"});
    }

    // A settings file that can't be read (here a folder where it should be)
    // is said once at the start, with its path and reason; the start-up runs
    // on the defaults to its end, and the saves (the way out) don't write
    // over it but say so once.
    void unreadableSettings() {
        Rig rig;
        QVERIFY(QDir().mkpath(rig.tree.userFile()));
        rig.main.runStartup();
        QCOMPARE(rig.view.log, kFullStart);
        QCOMPARE(rig.main.failedStep(), 0);
        QCOMPARE(rig.view.errors.size(), 1);
        QVERIFY2(rig.view.errors.constFirst().startsWith(
                     QStringLiteral("The settings file %1 cannot be read (Is a directory). Quellwatt runs on its "
                                    "default settings")
                         .arg(rig.tree.userFile())),
                 qPrintable(rig.view.errors.constFirst()));
        QCOMPARE(rig.params.web_pass, QStringLiteral("kelp"));

        rig.params.pp_1 = QStringLiteral("Changed");
        QVERIFY(!rig.main.saveSettings());
        rig.main.windowClosed();
        QCOMPARE(rig.view.messages.size(), 1);
        QVERIFY2(rig.view.messages.constFirst().startsWith(QStringLiteral("The settings were not saved")),
                 qPrintable(rig.view.messages.constFirst()));
        QVERIFY(QFileInfo(rig.tree.userFile()).isDir());
    }

    // Without a notification area the window shows and the user is told once.
    void noTray() {
        Rig rig;
        rig.view.tray = false;
        rig.main.runStartup();
        QVERIFY(rig.view.visible);
        QCOMPARE(rig.balloons.size(), 1);
        QVERIFY(rig.balloons[0].contains(QStringLiteral("No notification area")));
        // The first close hides it and says how it comes back; later ones say nothing.
        for (int close = 0; close < 2; ++close) {
            rig.main.showMainWindow();
            QVERIFY(!rig.main.closeQuery());
            QVERIFY(!rig.view.visible);
        }
        QCOMPARE(rig.balloons.size(), 2);
        QVERIFY(rig.balloons[1].contains(QStringLiteral("Start Quellwatt again (the command zol)")));
    }

    // The configuration's start-up option: saved where it says; where the
    // settings for all users can't be written, kept per user and said so;
    // where nothing can be written, why. What is to be told is the outcome's,
    // which the configuration dialog tells in its one box: the window shows
    // no box of its own before it (one failure, two boxes).
    void startupOption() {
        Rig rig;
        rig.main.runStartup();
        const auto autostart = platform::makeAutostart();
        rig.params.misc_startwithwindows = 2;
        StartupOptionOutcome outcome = rig.main.applyStartupOption(*autostart, "/opt/quellwatt/zol");
        QVERIFY(outcome.saved);
        QVERIFY(outcome.message.isEmpty());
        QVERIFY(QFileInfo::exists(rig.tree.userEntry()));

        QFile blocker(rig.tree.system() + QStringLiteral("/Brondel")); // a file where the folder must go
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        rig.params.misc_startwithwindows = 1;
        rig.params.pp_1 = QStringLiteral("Kept");
        outcome = rig.main.applyStartupOption(*autostart, "/opt/quellwatt/zol");
        QVERIFY(outcome.saved);
        QVERIFY(outcome.message.contains(QStringLiteral("kept for the current user")));
        QCOMPARE(QSettings(rig.tree.userFile(), QSettings::NativeFormat).value("pp_1").toString(),
                 QStringLiteral("Kept"));

        // The user's folder blocked as well: nothing is saved, and why.
        const QString userFolder = QFileInfo(rig.tree.userFile()).absolutePath();
        QVERIFY(QDir(userFolder).removeRecursively());
        QFile userBlocker(userFolder);
        QVERIFY(userBlocker.open(QIODevice::WriteOnly));
        userBlocker.close();
        outcome = rig.main.applyStartupOption(*autostart, "/opt/quellwatt/zol");
        QVERIFY(!outcome.saved);
        QVERIFY2(outcome.message.contains(userFolder), qPrintable(outcome.message));
        QVERIFY2(rig.view.messages.isEmpty(), qPrintable(rig.view.messages.join(u'|')));
    }

    // "-> Power Settings" starts the desktop's program, or says that there is none.
    void powerSettings_data() {
        QTest::addColumn<QString>("program"); // put on PATH, or none
        QTest::addColumn<QStringList>("started");
        QTest::newRow("xfce") << "xfce4-power-manager-settings" << QStringList{"xfce4-power-manager-settings"};
        QTest::newRow("none of them") << "" << QStringList{};
    }
    void powerSettings() {
        QFETCH(QString, program);
        QFETCH(QStringList, started);
        QTemporaryDir bin;
        if (!program.isEmpty()) {
            QFile tool(bin.filePath(program));
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.write("#!/bin/sh\n");
            tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const EnvOverride path("PATH", bin.path().toLocal8Bit());
        const EnvOverride desktop("XDG_CURRENT_DESKTOP", "XFCE");
        Rig rig;
        rig.main.runStartup();
        rig.main.powerCommandClick(PowerCommandId::PowerSettings);
        QStringList ran;
        for (const std::string& line : rig.platform.started)
            ran << QString::fromStdString(line);
        QCOMPARE(ran, started);
        if (started.isEmpty()) {
            QCOMPARE(rig.view.messages.size(), 1);
            QVERIFY(rig.view.messages[0].startsWith(QStringLiteral("No power settings program")));
            QVERIFY(rig.view.messages[0].contains(QStringLiteral("gnome-control-center")));
        } else {
            QVERIFY(rig.view.messages.isEmpty());
        }
    }

    void menuActions() {
        Rig rig;
        rig.main.runStartup();
        MainWindowLogic& m = rig.main;
        using Id = PowerCommandId;
        for (const Id id : {Id::Shutdown, Id::ForceShutdown, Id::Restart, Id::ForceRestart, Id::Logoff, Id::ForceLogoff,
                            Id::Sleep, Id::Hibernate, Id::LockWorkstation, Id::SwitchUser, Id::TurnScreenOff,
                            Id::AbortShutdown, Id::ScreenSaver})
            m.powerCommandClick(id);
        QCOMPARE(rig.platform.requests,
                 (std::vector<std::string>{"powerOff", "powerOff force", "reboot", "reboot force", "logOff",
                                           "logOff force", "suspend", "hibernate", "lock", "switchUser",
                                           "turnScreenOff", "cancelScheduledShutdown", "screenSaver"}));
        QVERIFY(rig.view.messages.isEmpty());
        rig.platform.accept = false;
        m.powerCommandClick(PowerCommandId::ScreenSaver);
        QCOMPARE(rig.view.messages, QStringList{"Active screensaver was not specified!"});
        rig.view.log.clear();
        m.keyPressed(Qt::Key_F1);
        m.helpClick();
        m.aboutClick();
        QCOMPARE(rig.view.log, QStringList({"help", "help", "about"}));
    }
};

static RegisterTest<TestMainWindowLogic> registered;

#include "tst_mainwindowlogic.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration dialog's behaviour against a recording view, in a
// program without Qt Widgets: opening and closing, OK's checks and effects
// in their order, the server's buttons, the tray command's picker.

#include "config/configlogic.h"
#include "fakeconfigprompts.h"
#include "remote/remoteserver.h"
#include "tests/support/testrunner.h"

#include <QTest>

#include <functional>
#include <optional>

// The behaviour builds without Qt Widgets: its library brings none of their
// headers to the programs that link it.
#if __has_include(<QWidget>)
#error "the configuration dialog's behaviour brings Qt Widgets"
#endif

namespace {

// Records what the behaviour does to the controls as words; the controls'
// values are fields of its own.
class RecordingView : public ConfigView {
public:
    ConfigFields fields() const override { return values; }
    void setFields(const ConfigFields& f) override {
        log << "setfields";
        values = f;
    }
    bool hasPlansPage() const override { return plansPage; }
    FavouriteGrid planGrid() const override { return grid; }
    void setPlanGrid(const FavouriteGrid& g) override {
        log << "setplangrid";
        grid = g;
    }
    void setPlanList(const QList<PlanListRow>&) override { log << "setplanlist"; }
    QString currentPage() const override { return page; }
    void showPage(const QString& p) override {
        log << "page " + p;
        page = p;
    }
    void setServerRunning(bool running) override { log << (running ? "running" : "stopped"); }
    void setAutosave(bool checked) override { log << (checked ? "autosave on" : "autosave off"); }
    void setTrayCommandLine(const QString& text) override { log << "traycommand " + text; }
    void setScreenshotFolder(const QString& folder) override { log << "folder " + folder; }
    HotkeyTable hotkeyTable() const override { return {}; }
    void closeDialog(bool accepted) override { log << (accepted ? "close ok" : "close cancel"); }

    QStringList log;
    ConfigFields values;
    FavouriteGrid grid;
    bool plansPage = true;
    QString page;
};

// A server that opens no socket; a start fails with `refusal` when set.
class FakeServer : public RemoteServer {
public:
    QString port() const override { return m_port; }
    void setPort(const QString& port) override { m_port = port; }
    void start() override {
        if (beforeStart)
            beforeStart();
        if (refusal)
            throw HttpServerError(*refusal);
    }
    void stop() override { m_port = QStringLiteral("0"); }

    std::optional<std::string> refusal;
    std::function<void()> beforeStart; // as the tray program's server's

private:
    QString m_port = QStringLiteral("0");
};

// The behaviour with its hooks logging their names into the view's log, so
// that one list shows the order of everything it did.
struct Rig {
    Settings params;
    ScheduledTask timerInfo;
    FakeServer server;
    RecordingConfigPrompts prompts;
    RecordingView view;
    bool saved = true;  // applyStartupOption's answer
    QString saveNotice; // and its notice
    std::optional<ConfigLogic> logic;

    ConfigServices services() {
        ConfigServices s(params, timerInfo);
        s.server = &server;
        const auto logs = [this](const char* name) { return [this, name] { view.log << name; }; };
        s.defaultParams = logs("defaultparams");
        s.applyStartupOption = [this](QString& notice) {
            view.log << "applystartupoption";
            notice = saveNotice;
            return saved;
        };
        s.saveSettings = [this] { return view.log << "savesettings", true; };
        s.updatePowerLabels = logs("updatepowerlabels");
        s.showLogo = [this](bool logo) { view.log << (logo ? "showlogo" : "showbattery"); };
        s.exitProgram = logs("exitprogram");
        s.unregisterHotkeys = logs("unregisterhotkeys");
        s.registerHotkeys = logs("registerhotkeys");
        s.commitHotkeys = [this](const HotkeyTable&) { view.log << "commithotkeys"; };
        return s;
    }
    ConfigLogic& open() {
        logic.emplace(services(), prompts, view);
        logic->dialogCreated();
        view.log.clear();
        return *logic;
    }
};

} // namespace

class TestConfigLogic : public QObject {
    Q_OBJECT
private slots:
    // Opening fills the controls and takes the hot keys away, so that
    // recording a combination does not fire the old one; closing gives them
    // back, but not to a program that is ending.
    void openAndClose() {
        Rig rig;
        rig.params.misc_traycommandline = QStringLiteral("zol lock");
        rig.params.pp_1 = QStringLiteral("Saver");
        rig.server.setPort(QStringLiteral("8080"));
        ConfigLogic logic(rig.services(), rig.prompts, rig.view);
        logic.dialogCreated();
        QCOMPARE(rig.view.log, QStringList({"running", "setplanlist", "setfields", "setplangrid", "unregisterhotkeys",
                                            "page GeneralP"}));
        QCOMPARE(rig.view.values.trayCommandLine, QStringLiteral("zol lock"));
        QCOMPARE(rig.view.grid.name[0], QStringLiteral("Saver"));
        rig.view.log.clear();
        logic.cancelClicked();
        logic.dialogClosed();
        QCOMPARE(rig.view.log, QStringList({"close cancel", "registerhotkeys"}));
    }

    // OK: the checks, then the settings stored, saved where the start-up
    // option keeps them, the main window told; a change of plan management
    // asks first and, agreed to, ends the program.
    void ok_data() {
        QTest::addColumn<bool>("gridComplete");
        QTest::addColumn<bool>("ppDisable"); // the check box, the settings' being off
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("stored");
        const QString kept = QStringLiteral(" They are kept until the program ends and saved then if possible.");
        const QStringList done = {"commithotkeys",     "applystartupoption", "showbattery",
                                  "updatepowerlabels", "close ok",           "registerhotkeys"};
        QTest::newRow("stored") << true << false << QList<bool>{} << true << "" << done << QStringList{} << true;
        QTest::newRow("a plan cell empty") << false << false << QList<bool>{} << true << ""
                                           << QStringList{"commithotkeys", "page PowerPlansP", "registerhotkeys"}
                                           << QStringList{"You should fill the power plans table completely!"} << false;
        QTest::newRow("not saved") << true << false << QList<bool>{} << false << "" << done
                                   << QStringList{"The settings could not be saved: the settings file cannot be "
                                                  "written." +
                                                  kept}
                                   << true;
        QTest::newRow("not saved, why") << true << false << QList<bool>{} << false << "No room." << done
                                        << QStringList{"No room." + kept} << true;
        QTest::newRow("saved elsewhere") << true << false << QList<bool>{} << true << "Saved to /etc." << done
                                         << QStringList{"Saved to /etc."} << true;
        QTest::newRow("plans off, refused") << true << true << QList<bool>{false} << true << "" << done
                                            << QStringList{"PP management is on again..."} << true;
        QTest::newRow("plans off, the program ends")
            << true << true << QList<bool>{true} << true << ""
            << QStringList{"commithotkeys", "applystartupoption", "showbattery",
                           "savesettings",  "close ok",           "exitprogram"}
            << QStringList{} << true;
    }
    void ok() {
        QFETCH(bool, gridComplete);
        QFETCH(bool, ppDisable);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, saved);
        QFETCH(QString, notice);
        QFETCH(QStringList, log);
        QFETCH(QStringList, messages);
        QFETCH(bool, stored);
        Rig rig;
        rig.saved = saved;
        rig.saveNotice = notice;
        rig.prompts.answers = answers;
        ConfigLogic& logic = rig.open();
        rig.view.grid = FavouriteGrid{{"Saver", "Balanced", "Fast"}, {"power-saver", "balanced", "performance"}};
        if (!gridComplete)
            rig.view.grid.id[2].clear();
        rig.view.values.ppDisable = ppDisable;
        rig.view.values.webPort = 8181;
        logic.okClicked();
        logic.dialogClosed();
        QCOMPARE(rig.view.log, log);
        QCOMPARE(rig.prompts.messages, messages);
        QCOMPARE(rig.params.web_port, stored ? QStringLiteral("8181") : QString());
        QCOMPARE(rig.params.pp_3g, stored ? QStringLiteral("performance") : QString());
        QCOMPARE(rig.params.pp_disable, ppDisable && answers.value(0));
        QCOMPARE(rig.prompts.questions.size(), answers.size());
    }

    // Start takes the port field; a refused start leaves the server stopped
    // and says why in the error box, with the period rule.
    void serverButtons() {
        Rig rig;
        ConfigLogic& logic = rig.open();
        rig.server.refusal = "Cannot load libzol_remote.so";
        logic.webStartClicked(8181);
        QCOMPARE(rig.server.port(), QStringLiteral("0"));
        QCOMPARE(rig.prompts.errors, QStringList{"Cannot load libzol_remote.so."});
        rig.server.refusal.reset();
        logic.webStartClicked(8181);
        QCOMPARE(rig.server.port(), QStringLiteral("8181"));
        logic.webStopClicked();
        QCOMPARE(rig.server.port(), QStringLiteral("0"));
        QCOMPARE(rig.view.log, QStringList({"running", "stopped"}));
        logic.webTestClicked(8181);
        QCOMPARE(rig.prompts.urls, QStringList{"http://localhost:8181/"});
    }

    // A password the start drew in place of the shared default shows in the
    // field, so that OK stores it; one the user typed there meanwhile stays
    // for OK to store.
    void startShowsTheDrawnPassword_data() {
        QTest::addColumn<QString>("typed"); // the field before Start; empty: untouched
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("shown");
        QTest::newRow("untouched") << QString() << false << "drawn";
        QTest::newRow("untouched, start refused") << QString() << true << "drawn";
        QTest::newRow("typed") << "mine" << false << "mine";
    }
    void startShowsTheDrawnPassword() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, shown);
        Rig rig;
        rig.params.web_pass = QStringLiteral("kelp");
        rig.view.plansPage = false; // OK stores the fields without the plan grid
        ConfigLogic& logic = rig.open();
        QCOMPARE(rig.view.values.webPass, QStringLiteral("kelp"));
        if (!typed.isEmpty())
            rig.view.values.webPass = typed;
        rig.view.values.webUser = QStringLiteral("edited"); // other fields as they are
        rig.server.beforeStart = [&rig] { rig.params.web_pass = QStringLiteral("drawn"); };
        if (refused)
            rig.server.refusal = "Address already in use";
        logic.webStartClicked(8181);
        QCOMPARE(rig.view.values.webPass, shown);
        QCOMPARE(rig.view.values.webUser, QStringLiteral("edited"));
        logic.okClicked();
        QCOMPARE(rig.params.web_pass, shown);
    }

    // A picked program becomes a command line that runs it, quoted where the
    // launcher would split it; a cancelled pick changes nothing.
    void trayCommandPicked_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("plain") << "/usr/bin/xlock" << QStringList{"traycommand /usr/bin/xlock"};
        QTest::newRow("blank") << "/opt/My Tools/lock" << QStringList{"traycommand \"/opt/My Tools/lock\""};
        QTest::newRow("cancelled") << "" << QStringList{};
    }
    void trayCommandPicked() {
        QFETCH(QString, picked);
        QFETCH(QStringList, log);
        Rig rig;
        ConfigLogic& logic = rig.open();
        rig.prompts.picked = picked;
        logic.findTrayCommandClicked();
        QCOMPARE(rig.view.log, log);
    }
};

static RegisterTest<TestConfigLogic> registered;
#include "tst_configlogic.moc"

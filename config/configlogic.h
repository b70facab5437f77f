// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/configfields.h"
#include "hotkeys/hotkeyeditorprompts.h"
#include "hotkeys/hotkeylist.h"
#include "power/powerplanlist.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class RemoteServer;
namespace platform {
class PowerProfiles;
}

// What the configuration dialog asks of the user and the desktop; its hot
// key page asks for plain messages (OK, captioned with the application
// title) and for a program file.
class ConfigPrompts : public HotkeyEditorPrompts {
public:
    // A plain message box with Yes and No; true for Yes.
    virtual bool question(const QString& text) = 0;
    // The error box ("Quellwatt", error icon, OK).
    virtual void error(const QString& text) = 0;
    // A folder (browseforfolder), starting at `start`; empty when cancelled.
    virtual QString browseForFolder(const QString& start) = 0;
    // A file of CA certificates for the broker, starting at `start` (a
    // file or its folder); empty when cancelled.
    virtual QString chooseCaFile(const QString& start) = 0;
    // The manual at a topic (manual/manual.h).
    virtual void openHelp(const QString& topic) = 0;
    // The user's browser at `url`.
    virtual void openUrl(const QString& url) = 0;
};

// What the dialog changes in the program, besides the settings records.
class MqttLink;

struct ConfigServices {
    ConfigServices(Settings& params, ScheduledTask& timerInfo) : params(params), timerInfo(timerInfo) {}
    Settings& params;
    ScheduledTask& timerInfo;
    // The built-in command lines offered in the command pickers.
    QStringList commands;
    // The remote-control server (Http); null: the buttons act on nothing.
    RemoteServer* server = nullptr;
    // The home automation link, whose state the RemoteControl page shows;
    // null: none.
    MqttLink* mqtt = nullptr;
    // The source of "Update available plans table"; null: no plans.
    platform::PowerProfiles* profiles = nullptr;
    std::function<void()> defaultParams; // defaultparams
    // Log-in entries, save, old location removed; false: nothing saved.
    // `notice`: what the user is to be told (why nothing was saved, or where
    // the settings went instead), told by the dialog in its one box.
    std::function<bool(QString& notice)> applyStartupOption;
    std::function<bool()> saveSettings;      // savesettings
    std::function<void()> updatePowerLabels; // updatepowerlabels
    std::function<void(bool logo)> showLogo; // bat_disable on the main window: logopic or panel_bat
    std::function<void()> exitProgram;       // SessionEnding set, the main window closed
    std::function<void()> showAbout;         // the About window
    // The hot key table the "Hot keys" page lists; null: an empty one.
    const HotkeyTable* hotkeyTable = nullptr;
    std::function<void()> unregisterHotkeys; // unregisterhotkeys
    std::function<void()> registerHotkeys;   // registerhotkeys
    // OK's first step: the hot keys unregistered, the table and `hk` made
    // from the page's list.
    std::function<void(const HotkeyTable& table)> commitHotkeys;
};

// The controls the behaviour reads and writes (ConfigDialog).
class ConfigView {
public:
    virtual ~ConfigView() = default;
    virtual ConfigFields fields() const = 0;
    virtual void setFields(const ConfigFields& fields) = 0;
    // False once the "Power Plans" page was removed (pp_disable at creation).
    virtual bool hasPlansPage() const = 0;
    virtual FavouriteGrid planGrid() const = 0;
    virtual void setPlanGrid(const FavouriteGrid& grid) = 0;
    virtual void setPlanList(const QList<PlanListRow>& rows) = 0;
    // The object name of the page shown ("GeneralP" ...), and showing one.
    virtual QString currentPage() const = 0;
    virtual void showPage(const QString& page) = 0;
    // Start enabled, Stop and Test disabled while the server is stopped.
    virtual void setServerRunning(bool running) = 0;
    virtual void setAutosave(bool checked) = 0;
    virtual void setTrayCommandLine(const QString& text) = 0;
    virtual void setScreenshotFolder(const QString& folder) = 0;
    // The "Hot keys" page's list as a table.
    virtual HotkeyTable hotkeyTable() const = 0;
    // Closes the dialog with the OK result (true) or the Cancel result.
    virtual void closeDialog(bool accepted) = 0;
};

// The behaviour of the configuration dialog (Tconfigform): filling the
// controls from the settings, OK with its checks and effects, Reset, the
// server's buttons, help, the pickers; the hot keys off while it is open.
class ConfigLogic : public QObject {
    Q_OBJECT
public:
    ConfigLogic(const ConfigServices& services, ConfigPrompts& prompts, ConfigView& view, QObject* parent = nullptr);

    const ConfigServices& services() const { return m_services; }

    // Creation (FormCreate): the server's buttons, the controls, the hot
    // keys unregistered.
    void dialogCreated();
    // The controls from the settings (fillconfigcontrols).
    void fillControls();
    // OK (bokClick).
    void okClicked();
    // Cancel (bcancelClick).
    void cancelClicked();
    // "Reset all parameters to default" (bresetClick).
    void resetClicked();
    // "Help" and F1 (bhelpClick, FormKeyDown).
    void helpClicked();
    // The dialog has closed, by any button (FormClose).
    void dialogClosed();
    // The folder button (b_ss_folder_openClick).
    void folderClicked();
    // The tray command's button (findexefortrayClick).
    void findTrayCommandClicked();
    // The broker's CA file button (b_mqtt_cafile).
    void caFileClicked();
    // e_ss_timercount left (e_ss_timercountExit).
    void timerCountLeft(int count);
    // "Start" (b_webstartClick), "Stop" (b_webstopClick), "Test (localhost)" (b_webtestClick).
    void webStartClicked(int port);
    void webStopClicked();
    void webTestClicked(int port);
    // The about link (babout).
    void aboutClicked();
    // "Update available plans table" (updateavailplansClick).
    void updatePlansClicked();
    // "Set as favorite Power Plan 1..3" (SetasfavoritePowerPlan11Click ..): slot 0..2.
    void setAsFavoriteClicked(int slot, int focusedRow);
    const QList<PlanListRow>& planList() const { return m_planList; }

private:
    // The pp_disable questions; false when the program is closing.
    bool askPlanManagementChange(bool wanted);
    void showNewPassword(const QString& before);

    ConfigServices m_services;
    ConfigPrompts& m_prompts;
    ConfigView& m_view;
    QList<PlanListRow> m_planList;
    bool m_closingProgram = false;
};

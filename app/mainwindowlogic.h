// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window's logic (MainWindow's state and handlers, no Widgets):
// the start-up sequence, the power menu's handlers, show/hide, the tray
// icon's clicks and the way out.
//
// How a subsystem plugs in
// ------------------------
// A subsystem never edits this class's logic. It is wired in one place,
// app/trayprogram.cpp, which creates the subsystem's objects beside the
// window, fills the hooks below and connects the window's menu items and
// pictures of that subsystem straight to it:
//   - `startup`: the steps of the start-up sequence that belong to other
//     subsystems, called in the fixed order of runSteps(). An empty hook is a
//     step that does nothing.
//   - `closing`: what runs when the window really closes (after the
//     settings are saved).
// What a subsystem needs from the window is reached through the interfaces
// the window's view implements: balloons (title, text, time-out in ms;
// `Balloons`, core/balloons.h) and the tray icon's image index and hint
// (`BatteryTray`, power/batterymonitor.h), `sessionEnding` / `exitProgram()`
// for the way out, showMainWindow / hideMainWindow / trayClick, and the
// named widgets of the view (planPanel, mainPanel, batteryPanel, logoPicture,
// configButton, timerButton, powerButton, timerStatusButton, powerMenu and its
// items) in app/mainwindow.h.
// A step that raises an exception (std::exception) ends the sequence there;
// its message is shown in the error box and the program runs on.
// The configuration dialog's OK calls applystartupoption(), which also
// saves, then updatePowerLabels(); its
// "Reset all parameters to default" calls defaultparams().

#include "app/startupoptions.h"
#include "core/scheduledtask.h"
#include "core/settings.h"
#include "power/powercommands.h"

#include <QObject>
#include <QString>

#include <functional>

class PowerActions;
class SettingsStore;
namespace platform {
class Autostart;
}

// What the logic asks of the window (MainWindow implements it; tests fake it).
class MainWindowView {
public:
    virtual ~MainWindowView() = default;
    virtual bool windowVisible() const = 0;
    virtual void showWindow() = 0; // visible, raised and activated
    virtual void hideWindow() = 0;
    virtual void closeWindow() = 0; // a close request (closeQuery decides)
    // pp_disable: planPanel removed, mainPanel 165 pixels up, the window 165
    // pixels shorter, planAction1..planAction3 and powerSettingsAction removed from the menu.
    virtual void removePlanPanel() = 0;
    // "skin_pp1.jpg".."skin_pp3.jpg" and "skin_logo.jpg" from the current folder.
    virtual void loadPlanSkins() = 0;
    virtual void loadLogoSkin() = 0;
    // bat_disable: logoPicture in place of batteryPanel.
    virtual void showLogo(bool logo) = 0;
    virtual void setCpuMeterItemEnabled(bool enabled) = 0;
    // Bottom right of the work area, 3 pixels from its edges.
    virtual void placeWindow() = 0;
    // powerMenu at the mouse position; returns when it has closed.
    virtual void popUpPowerMenu() = 0;
    // The error box: "Quellwatt", error icon, OK.
    virtual void showError(const QString& text) = 0;
    // A plain message box with OK.
    virtual void showMessage(const QString& text) = 0;
    virtual void openHelp(const QString& topic) = 0;
    virtual void showAbout() = 0;
    // False on a desktop without a notification area.
    virtual bool trayAvailable() const = 0;
    // Calls MainWindowLogic::trayClickDue() after `ms` milliseconds, unless stopped.
    virtual void startClickWait(int ms) = 0;
    virtual void stopClickWait() = 0;
};

class MainWindowLogic : public QObject {
    Q_OBJECT
public:
    // Start-up steps owned by other subsystems; runSteps() calls them in its
    // fixed order, and its table holds the step numbers failedStep() reports.
    struct StartupHooks {
        std::function<void()> registerHotkeys;      // parse `hk`, register the hot keys
        std::function<void()> readOsVersion;        // the platform's version (plans switched off where missing)
        std::function<void()> resumeTask;           // the stored task re-armed (exectimer, img_timerstatus)
        std::function<bool()> createCpuMeter;       // the CPU idle monitor; true when its window exists
        std::function<void()> updatePowerLabels;    // plan names on the plan buttons and items, the meter's labels
        std::function<void()> resetPlanSwitchDelay; // ppswitchdelay = 0
        std::function<void()> updateBatteryStatus;  // the first battery refresh (tray image and hint)
        std::function<void()> startBatteryTimer;    // batstatustimer while a battery exists
        std::function<void()> checkActivePowerPlan; // the active plan marked
        std::function<void()> startServer;          // the remote-control server (web_auto); throws on failure
    };
    MainWindowLogic(Settings& params, ScheduledTask& timerInfo, const SettingsStore& store, PowerActions& actions,
                    MainWindowView& view, std::function<double()> now, std::function<void(const QString&)> runProgram,
                    QObject* parent = nullptr);

    StartupHooks startup;
    std::function<void()> closing; // after saveSettings at the real close: unregister hot keys ...
    // Told once when the desktop has no notification area.
    std::function<void(const QString& title, const QString& text)> noTrayBalloon;
    // Why a save could not be done (each reason once); without it a plain
    // message box.
    std::function<void(const QString& text)> saveNotice;

    // The start-up sequence (runSteps); an error ends it at its step and is
    // shown (errorText), the program runs on. The CPU idle monitor
    // (createCpuMeter) is made even after an earlier step failed: without it
    // a task waiting for idle would never run and "Show/hide CPU meter"
    // would do nothing. (FormCreate)
    void runStartup();
    // The number of the step the sequence stopped at; 0 after a full run.
    int failedStep() const { return m_failedStep; }

    void defaultParams();
    void loadSettings();
    // Plan names and the CPU meter's labels again (after the configuration).
    void updatePowerLabels();
    // The configuration dialog's OK for the start-up option in `params`:
    // the log-in entries, the save, the old location removed once the save
    // succeeded (app/startupoptions.h). What the user is to be told (why
    // nothing was saved, or that the settings for all users stay with the
    // user) is the outcome's message, for the dialog to tell in its one box.
    StartupOptionOutcome applyStartupOption(platform::Autostart& autostart, const std::string& executable);
    // False when the file could not be written (saveNotice says why).
    bool saveSettings();

    void showMainWindow();
    void hideMainWindow();
    void trayClick();       // the window shown or hidden (TrayClick)
    void trayDoubleClick(); // and the tray command line started (TrayDblClick)
    // A left click on the tray icon at `nowMs` (a monotonic clock). Trays
    // that speak StatusNotifierItem report clicks only; X11 trays a click and
    // then a double click (`reportedDouble`). A second activation within
    // `intervalMs` (the desktop's double-click interval) of the first makes a
    // double click. With a tray command line set, the first click's toggle
    // waits that long (startClickWait), so that a double click leaves the
    // window as it was and only starts the command; without one the window
    // toggles at once and the second activation toggles nothing more.
    void trayActivated(qint64 nowMs, int intervalMs, bool reportedDouble);
    // The first click's wait has run out: no second came, it was a click.
    void trayClickDue();
    void windowShown();       // (FormShow)
    void powerButtonClick();  // the red button: the power menu (img_shutdownClick)
    void keyPressed(int key); // F1: the manual (FormKeyDown)

    // True: the window may close. False: it is hidden instead. (FormCloseQuery)
    bool closeQuery();
    // The real close: save, then `closing`. (FormClose)
    void windowClosed();
    // The desktop session ends: sessionEnding set, the session may end.
    // (QueryEndSession)
    bool queryEndSession();
    // "Exit", the remote "exit", a restart after configuration.
    void exitProgram();

    // The power menu's items of the power commands (Shutdown1 .. pm_cpl): the
    // command carried out; the user is told when no screen saver answered or
    // no power settings program was found.
    void powerCommandClick(PowerCommandId id);
    void showHideWindowClick() { trayClick(); } // (Showhidemainwindow2Click)
    void helpClick();                           // (pmHelp1Click)
    void aboutClick();                          // (About1Click)
    void exitClick() { exitProgram(); }         // (pmExit1Click)

    bool sessionEnding = false; // the way out is taken: closing ends the program (SessionEnding)

private:
    void runSteps();
    void makeCpuMeter();

    Settings& m_params;
    ScheduledTask& m_timerInfo;
    const SettingsStore& m_store;
    PowerActions& m_actions;
    MainWindowView& m_view;
    std::function<double()> m_now;
    std::function<void(const QString&)> m_runProgram;
    int m_failedStep = 0;
    int m_step = 0;
    qint64 m_firstClickAt = -1; // the first activation of a possible double click
    int m_clickInterval = 0;
    bool m_clickDeferred = false; // its toggle waits for trayClickDue
    bool m_toldWayBack = false;   // without a tray: how the closed window comes back
};

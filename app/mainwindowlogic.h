#pragma once

// The main window's behaviour (MainWindow's state and handlers, no Widgets):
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
//     subsystems, called in the fixed order of runsteps(). An empty hook is a
//     step that does nothing.
//   - `closing`: what runs when the window really closes (after the
//     settings are saved).
// What a subsystem needs from the window is reached through the interfaces
// the window's view implements: balloons (title, text, time-out in ms;
// `Balloons`, scheduler/balloons.h) and the tray icon's image index and hint
// (`BatteryTray`, power/batterymonitor.h), `SessionEnding` / `exitprogram()`
// for the way out, showmainwindow / hidemainwindow / TrayClick, and the
// named widgets of the view (panel_pp, panel_main, panel_bat, logopic,
// img_config, img_timer, img_shutdown, img_timerstatus, powermenu and its
// items) in app/mainwindow.h.
// A step that raises an exception (std::exception) ends the sequence there;
// its message is shown in the error box and the program runs on.
// The configuration dialog's OK calls applystartupoption(), which also
// saves, then updatepowerlabels(); its
// "Reset all parameters to default" calls defaultparams().

#include "core/settings.h"
#include "core/scheduledtask.h"
#include "power/powercommands.h"

#include <QObject>
#include <QString>

#include <functional>

class PowerActions;
class SettingsStore;
namespace platform {
class Autostart;
}

// What the behaviour asks of the window (MainWindow implements it; tests fake it).
class MainWindowView {
public:
    virtual ~MainWindowView() = default;
    virtual bool windowvisible() const = 0;
    virtual void showwindow() = 0; // visible, raised and activated
    virtual void hidewindow() = 0;
    virtual void closewindow() = 0; // a close request (FormCloseQuery decides)
    // pp_disable: panel_pp removed, panel_main 165 pixels up, the window 165
    // pixels shorter, pm1..pm3 and pm_cpl removed from the menu.
    virtual void removeplanpanel() = 0;
    // "skin_pp1.jpg".."skin_pp3.jpg" and "skin_logo.jpg" from the current folder.
    virtual void loadplanskins() = 0;
    virtual void loadlogoskin() = 0;
    // bat_disable: logopic in place of panel_bat.
    virtual void showlogo(bool logo) = 0;
    virtual void setcpumeteritemenabled(bool enabled) = 0;
    // Bottom right of the work area, 3 pixels from its edges.
    virtual void placewindow() = 0;
    // powermenu at the mouse position; returns when it has closed.
    virtual void popuppowermenu() = 0;
    // The error box: "Quellwatt", error icon, OK.
    virtual void showerror(const QString& text) = 0;
    // A plain message box with OK.
    virtual void showmessage(const QString& text) = 0;
    virtual void openhelp(const QString& topic) = 0;
    virtual void showabout() = 0;
    // False on a desktop without a notification area.
    virtual bool trayavailable() const = 0;
    // Calls MainWindowLogic::trayClickDue() after `ms` milliseconds, unless stopped.
    virtual void startClickWait(int ms) = 0;
    virtual void stopClickWait() = 0;
};

class MainWindowLogic : public QObject {
    Q_OBJECT
public:
    // Start-up steps owned by other subsystems, by their step number.
    struct StartupHooks {
        std::function<void()> registerhotkeys;      // 3: parse `hk`, register the hot keys
        std::function<void()> readosversion;        // 4: the platform's version (plans switched off where missing)
        std::function<void()> resumetask;           // 5: the stored task re-armed (exectimer, img_timerstatus)
        std::function<bool()> createcpumeter;       // 9: the CPU idle monitor; true when its window exists
        std::function<void()> updatepowerlabels;    // 11: plan names on b1..b3, pm1..pm3, the meter's labels
        std::function<void()> resetppswitchdelay;   // 12: ppswitchdelay = 0
        std::function<void()> updatebatterystatus;  // 13: the first battery refresh (tray image and hint)
        std::function<void()> startbatterytimer;    // 14: batstatustimer while a battery exists
        std::function<void()> checkactivepowerplan; // 15: the active plan marked
        std::function<void()> startserver;          // 17: the remote-control server (web_auto); throws on failure
    };
    MainWindowLogic(Settings& params, ScheduledTask& timerinfo, const SettingsStore& store, PowerActions& actions,
            MainWindowView& view, std::function<double()> now, std::function<void(const QString&)> runprogram,
            QObject* parent = nullptr);

    StartupHooks startup;
    std::function<void()> closing; // after savesettings at the real close: unregister hot keys ...
    // Told once when the desktop has no notification area.
    std::function<void(const QString& title, const QString& text)> notrayballoon;
    // Why a save could not be done (each reason once); without it a plain
    // message box.
    std::function<void(const QString& text)> savenotice;

    // The start-up sequence, steps 1 to 17; an error ends it at its step
    // and is shown (errortext), the program runs on. The CPU idle monitor
    // (step 9) is made even after an earlier step failed: without it a
    // task waiting for idle would never run and "Show/hide CPU meter" would
    // do nothing.
    void FormCreate();
    // The number of the step the sequence stopped at; 0 after a full run.
    int failedstep() const { return m_failedstep; }

    void defaultparams();
    void loadsettings();
    // Plan names and the CPU meter's labels again (after the configuration).
    void updatepowerlabels();
    // The configuration dialog's OK for the start-up option in `params`:
    // the log-in entries, the save, the old location removed once the save
    // succeeded (app/startupoptions.h). When the settings for all users
    // can't be written the user is told in a message box. False when
    // nothing could be saved.
    bool applystartupoption(platform::Autostart& autostart, const std::string& executable);
    // False when the file could not be written (savenotice says why).
    bool savesettings();

    void showmainwindow();
    void hidemainwindow();
    void TrayClick();
    void TrayDblClick();
    // A left click on the tray icon at `nowms` (a monotonic clock). Trays
    // that speak StatusNotifierItem report clicks only; X11 trays a click and
    // then a double click (`reportedDouble`). A second activation within
    // `intervalMs` (the desktop's double-click interval) of the first makes a
    // double click. With a tray command line set, the first click's toggle
    // waits that long (startClickWait), so that a double click leaves the
    // window as it was and only starts the command; without one the window
    // toggles at once and the second activation toggles nothing more.
    void trayActivated(qint64 nowms, int intervalMs, bool reportedDouble);
    // The first click's wait has run out: no second came, it was a click.
    void trayClickDue();
    void FormShow();
    void img_shutdownClick();
    void FormKeyDown(int key);

    // True: the window may close. False: it is hidden instead.
    bool FormCloseQuery();
    // The real close: save, then `closing`.
    void FormClose();
    // The desktop session ends: SessionEnding set, the session may end.
    bool QueryEndSession();
    // "Exit", the remote "exit", a restart after configuration.
    void exitprogram();

    // The power menu's items of the power commands (Shutdown1 .. pm_cpl):
    // the command carried out; the user is told when no screen saver
    // answered or no power settings program was found.
    void powerCommandClick(PowerCommandId id);
    void Showhidemainwindow2Click() { TrayClick(); }
    void pmHelp1Click();
    void About1Click();
    void pmExit1Click() { exitprogram(); }

    bool SessionEnding = false;

private:
    void runsteps();
    void createCpuMeter();

    Settings& m_params;
    ScheduledTask& m_timerinfo;
    const SettingsStore& m_store;
    PowerActions& m_actions;
    MainWindowView& m_view;
    std::function<double()> m_now;
    std::function<void(const QString&)> m_runprogram;
    int m_failedstep = 0;
    int m_step = 0;
    qint64 m_firstClickAt = -1; // the first activation of a possible double click
    int m_clickInterval = 0;
    bool m_clickDeferred = false; // its toggle waits for trayClickDue
    bool m_toldWayBack = false;   // without a tray: how the closed window comes back
};

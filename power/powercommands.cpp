// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/powercommands.h"

#include "platform/usertext.h" // QT_TRANSLATE_NOOP without Qt
#include "power/poweractions.h"

// The menu captions are translated where the menu shows them
// (QCoreApplication::translate("PowerCommand", caption)); the verbs and the
// remote pages show them as written.

const std::vector<PowerCommand>& powerCommands() {
    using Id = PowerCommandId;
    using A = PowerActions;
    static const std::vector<PowerCommand> table = {
        {Id::Shutdown, "shutdown", QT_TRANSLATE_NOOP("PowerCommand", "Shutdown"), "Shutdown1", "system-shutdown",
         "shutdown", "shutdown", "Shutting down", [](A& a) { return a.doShutdown(false); }},
        {Id::Restart, "restart", QT_TRANSLATE_NOOP("PowerCommand", "Restart"), "Restart1", "system-reboot", "restart",
         "restart", "Restarting computer", [](A& a) { return a.doRestart(false); }},
        {Id::Sleep, "sleep", QT_TRANSLATE_NOOP("PowerCommand", "Sleep"), "Sleep1", "system-suspend", "sleep", "sleep",
         "Going to sleep", [](A& a) { return a.doSleep(); }},
        {Id::Hibernate, "hibernate", QT_TRANSLATE_NOOP("PowerCommand", "Hibernate"), "Hibernate1",
         "system-suspend-hibernate", "hibernate", "hibernate", "Hibernating", [](A& a) { return a.doHibernate(); }},
        {Id::Logoff, "logoff", QT_TRANSLATE_NOOP("PowerCommand", "Logoff"), "Logoff1", "system-log-out", "logoff",
         "logoff", "Logging off", [](A& a) { return a.doLogOff(false); }},
        {Id::LockWorkstation, "lockworkstation", QT_TRANSLATE_NOOP("PowerCommand", "Lock Workstation"),
         "Lockworkstation1", "system-lock-screen", "lock", "lockworkstation", "Locking workstation",
         [](A& a) { return a.doLockWorkstation(), true; }},
        {Id::SwitchUser, "switchuser", QT_TRANSLATE_NOOP("PowerCommand", "Switch User"), "Switchuser1",
         "system-switch-user", "switchuser", "switchuser", "Showing switch user menu",
         [](A& a) { return a.doSwitchUser(), true; }},
        {Id::TurnScreenOff, "turnscreenoff", QT_TRANSLATE_NOOP("PowerCommand", "Turn Screen Off"), "urnscreenoff1",
         "video-display", "screenoff", "turnscreenoff", "Turning screen off",
         [](A& a) { return a.doTurnScreenOff(), true; }},
        {Id::ForceShutdown, "forceshutdown", QT_TRANSLATE_NOOP("PowerCommand", "Force Shutdown"), "ForceShutDown1",
         "system-shutdown", "shutdown", "forceshutdown", "Force shutting down",
         [](A& a) { return a.doShutdown(true); }},
        {Id::ForceRestart, "forcerestart", QT_TRANSLATE_NOOP("PowerCommand", "Force Restart"), "ForceRestart1",
         "system-reboot", "restart", "forcerestart", "Force restarting", [](A& a) { return a.doRestart(true); }},
        {Id::ForceLogoff, "forcelogoff", QT_TRANSLATE_NOOP("PowerCommand", "Force Logoff"), "ForceLogoff1",
         "system-log-out", "logoff", "forcelogoff", "Force logging off", [](A& a) { return a.doLogOff(true); }},
        {Id::AbortShutdown, "abortshutdown", QT_TRANSLATE_NOOP("PowerCommand", "Abort Emergency Shutdown"),
         "Disableemergencyshutdown1", "process-stop", "abort", "abortshutdown", "Aborting emergency shutown",
         [](A& a) { return a.doAbortShutdown(), true; }},
        // The verb shows nothing when no screen saver answers; the menu says so.
        {Id::ScreenSaver, "screensaver", QT_TRANSLATE_NOOP("PowerCommand", "Run Screensaver"), "Runscreensavernow1",
         "preferences-desktop-screensaver", "screensaver", nullptr, nullptr, [](A& a) { return a.doScreenSaver(); }},
        {Id::PowerSettings, "powersettings", QT_TRANSLATE_NOOP("PowerCommand", "-> Power Settings"), "pm_cpl",
         "preferences-system-power", "powersettings", nullptr, nullptr, [](A& a) { return a.doPowerSettings(); }},
    };
    return table;
}

const PowerCommand& powerCommand(PowerCommandId id) {
    // The table is in the order of the ids.
    return powerCommands()[static_cast<std::size_t>(id)];
}

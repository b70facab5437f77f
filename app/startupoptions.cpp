// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startupoptions.h"

#include "app/settingsstore.h"
#include "platform/autostart.h"

#include <QCoreApplication>

using platform::AutostartScope;

QString startupOptionText(int option) {
    switch (option) {
    case 0:
        return QCoreApplication::translate("StartupOptions", "Do not start automatically, settings for current user");
    case 1:
        return QCoreApplication::translate("StartupOptions", "Do not start automatically, settings for all users");
    case 2:
        return QCoreApplication::translate("StartupOptions", "Run for this user only, settings for this user");
    case 3:
        return QCoreApplication::translate("StartupOptions", "Run for all users, settings for all users");
    default:
        return {};
    }
}

StartupOptionOutcome applyStartupOption(const SettingsStore& store, const Settings& params,
                                        const ScheduledTask& timerInfo, platform::Autostart& autostart,
                                        const std::string& executable) {
    const int option = params.misc_startwithwindows;
    const SettingsLocations& locations = store.locations();
    const QString& target = locations.forStartupOption(option);
    const bool machineWide = &target == &locations.machine;

    // The log-in entries. The per-user entry only goes once the entry for all
    // users exists, so a refused write does not leave the program without one.
    bool userEntryWanted = option == 2;
    if (option == 3)
        userEntryWanted = !autostart.writeEntry(AutostartScope::AllUsers, executable);
    else
        autostart.removeEntry(AutostartScope::AllUsers);
    if (option == 2)
        autostart.writeEntry(AutostartScope::User, executable);
    else if (!userEntryWanted)
        autostart.removeEntry(AutostartScope::User);

    StartupOptionOutcome outcome;
    const QString& other = machineWide ? locations.user : locations.machine;
    if (store.saveSettingsTo(target, params, timerInfo)) {
        outcome.saved = true;
        store.removeSettings(other);
        return outcome;
    }
    if (!machineWide) {
        outcome.message = store.lastSaveFailure();
        return outcome;
    }
    // No write access for all users: keep everything with the current user.
    outcome.saved = store.saveSettingsTo(locations.user, params, timerInfo);
    if (!outcome.saved) {
        outcome.message = store.lastSaveFailure();
        return outcome;
    }
    outcome.message = QCoreApplication::translate(
                          "StartupOptions", "The settings for all users could not be saved to %1: there is no write "
                                            "access to it. The settings were kept for the current user.")
                          .arg(target);
    return outcome;
}

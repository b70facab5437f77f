// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/scheduledtask.h"
#include "core/settings.h"

#include <QString>
#include <string>

class SettingsStore;
namespace platform {
class Autostart;
}

// The texts of the four start-up options (`misc_startwithwindows` 0..3), as
// the configuration dialog lists them.
QString startupOptionText(int option);

struct StartupOptionOutcome {
    // The settings were written (where the option keeps them, or per user
    // when the machine-wide file could not be written).
    bool saved = false;
    // For the user when not empty: the settings for all users could not be
    // written and stay with the current user, or nothing could be saved
    // (and why).
    QString message;
};

// What the configuration dialog's OK does for the start-up option in
// `params.misc_startwithwindows`, in place of its separate save: the
// log-in entries for the option (written or removed), the settings saved
// where the option keeps them, and only after that save succeeded the
// settings removed from the location the option no longer uses, so they are
// never lost. When the machine-wide file can't be written, the settings are
// saved per user instead, the per-user file stays, a per-user log-in entry
// is kept, and the outcome's message says so. `executable` is the full path
// the log-in entry starts.
StartupOptionOutcome applyStartupOption(const SettingsStore& store, const Settings& params,
                                        const ScheduledTask& timerInfo, platform::Autostart& autostart,
                                        const std::string& executable);

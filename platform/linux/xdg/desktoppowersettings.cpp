// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/powersettings.h"

#include "platform/process.h"

#include <cstdlib>

namespace platform {

namespace {

struct SettingsProgram {
    const char* desktop; // as in $XDG_CURRENT_DESKTOP
    const char* program;
    const char* arguments;
};

// The desktops' power settings programs, in the order they are tried when
// none belongs to the current desktop.
const SettingsProgram kPowerSettings[] = {
    {"GNOME", "gnome-control-center", " power"},
    {"KDE", "systemsettings", " kcm_powerdevilprofilesconfig"},
    {"KDE", "systemsettings5", " powerdevilprofilesconfig"},
    {"XFCE", "xfce4-power-manager-settings", ""},
    {"MATE", "mate-power-preferences", ""},
    {"X-Cinnamon", "cinnamon-settings", " power"},
    {"LXQt", "lxqt-config-powermanagement", ""},
    {"Budgie", "budgie-control-center", " power"},
};

// https://specifications.freedesktop.org/desktop-entry-spec/latest/recognized-keys.html
// (OnlyShowIn): $XDG_CURRENT_DESKTOP is a colon-separated list, e.g. "ubuntu:GNOME".
bool currentDesktopIs(const char* desktop) {
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    if (!current)
        return false;
    const std::string list = std::string(":") + current + ":";
    return list.find(std::string(":") + desktop + ":") != std::string::npos;
}

} // namespace

std::string powerSettingsCommand() {
    for (int pass = 0; pass < 2; ++pass) {
        for (const SettingsProgram& s : kPowerSettings) {
            if (pass == 0 && !currentDesktopIs(s.desktop))
                continue;
            if (!findProgram(s.program).empty())
                return std::string(s.program) + s.arguments;
        }
    }
    return {};
}

std::string powerSettingsPrograms() {
    std::string list;
    for (const SettingsProgram& s : kPowerSettings)
        list += (list.empty() ? "" : ", ") + std::string(s.program);
    return list;
}

} // namespace platform

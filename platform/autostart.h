// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

namespace platform {

// Whether the program starts when the user logs in: one entry per user, or
// one for every user of the machine.
enum class AutostartScope { User, AllUsers };

class Autostart {
public:
    virtual ~Autostart() = default;
    // Makes the program at `executable` (a full path) start at log-in, as
    // the tray program (no parameters). False when the entry can't be written.
    virtual bool writeEntry(AutostartScope scope, const std::string& executable) = 0;
    // Removes the entry; true when there is none afterwards.
    virtual bool removeEntry(AutostartScope scope) = 0;
};

class NullAutostart : public Autostart {
public:
    bool writeEntry(AutostartScope, const std::string&) override { return false; }
    bool removeEntry(AutostartScope) override { return true; }
};

// XDG autostart (https://specifications.freedesktop.org/autostart-spec/):
// "quellwatt.desktop" in $XDG_CONFIG_HOME/autostart (default ~/.config) for
// the user, in the first folder of $XDG_CONFIG_DIRS (default /etc/xdg)
// followed by /autostart for all users. The folders are read from the
// environment at each call.
std::unique_ptr<Autostart> makeAutostart();

// The path of the entry of a scope (see makeAutostart).
std::string autostartEntryPath(AutostartScope scope);

// The "Exec=" value that starts `executable` with no parameters: the path in
// double quotes with the desktop entry's escapes.
std::string autostartExec(const std::string& executable);

} // namespace platform

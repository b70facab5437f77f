// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// The folders the system gives a user's files, read from the environment at
// each call.
namespace platform {

// The user's home folder as the system names it; empty when it names none.
std::string homeFolder();

// The user's own configuration folder: $XDG_CONFIG_HOME, or ~/.config when
// that is unset or not absolute.
std::string userConfigFolder();

// The configuration folder for all users of the machine: the first absolute
// folder of $XDG_CONFIG_DIRS, or /etc/xdg when it names none.
std::string allUsersConfigFolder();

} // namespace platform

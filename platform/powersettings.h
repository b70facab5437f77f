// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// The desktop's own program for the power settings.
namespace platform {

// The command line that starts it: the first of the known programs that is
// there (platform/process.h's findProgram), the current desktop's own
// first. Empty when none is there.
std::string powerSettingsCommand();

// The known programs, separated by ", " (for the message that says none was
// found).
std::string powerSettingsPrograms();

} // namespace platform

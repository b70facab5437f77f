// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// The built-in command lines offered in the command pickers (timer dialog,
// hot key editor, tray command line), in their order. Fixed at load.
const std::vector<std::string>& commandList();

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PowerCommand;

// The command-line verbs: "zol shutdown" performs one action and ends.
struct Verb {
    const char* name;
    // Null for "showmessage", which needs the user interface (see main.cpp).
    const PowerCommand* command;
};

// The verbs in the order they are compared: the power commands, then
// "showmessage".
const std::vector<Verb>& verbTable();

// The first verb equal to `word` (exact, case-sensitive), or nullptr: the
// tray program's path.
const Verb* findVerb(std::string_view word);

// The text "showmessage" shows: for each parameter from argv[2] on, one blank
// and the parameter (so it starts with a blank). Empty optional when there is
// no further parameter: nothing is shown.
std::optional<std::string> showMessageText(int argc, const char* const* argv);

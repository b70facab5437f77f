// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// The answers to "zol --help" and "zol --version", which a user tries
// before anything else; neither is a verb and neither loads the user
// interface. `manualFolder` is where the HTML manual is (empty: none found).
std::string usageText(const std::string& manualFolder);
std::string versionText();

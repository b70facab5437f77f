// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// Where the program's own files are, found from the folder of the running
// executable only: beside it in the build tree (build/zol, build/libzol_ui.so,
// build/help/, build/translations/), and in an install at the places the install rules chose,
// relative to bin/zol, so that an install moved as a whole still works and
// never looks into the build tree.

// The possible paths of the program's own library `name` (libzol_ui.so,
// libzol_remote.so), in the order to try them.
std::vector<std::string> privateLibraryPaths(const std::string& executableFolder, const std::string& name);
// The user interface library's.
std::vector<std::string> uiLibraryPaths(const std::string& executableFolder);

// The folder of the HTML manual (the one holding index.htm), or empty when
// there is none.
std::string manualFolder(const std::string& executableFolder);
// The folders that may hold the user interface's translations
// (quellwatt_de.qm, ...), in the order to try them: build/translations beside
// the executable, then where the install put them.
std::vector<std::string> translationFolders(const std::string& executableFolder);

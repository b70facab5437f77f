// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/programfiles.h"

#include "platform/files.h"

#include <string_view>

namespace {

// ZOL_PRIVATELIBDIR_FROM_BINDIR, ZOL_MANUALDIR_FROM_BINDIR and
// ZOL_TRANSLATIONSDIR_FROM_BINDIR come from the install layout
// (packaging/layout.cmake).

// `relative` below `folder`, each leading "../" taken off the folder, so
// that messages a user reads name "/usr/lib", not "/usr/bin/../lib". (No
// std::filesystem: it would triple the size of the executable every verb
// loads.)
std::string below(std::string folder, std::string_view relative) {
    while (relative.starts_with("../") && folder.rfind('/') != std::string::npos && folder != "/") {
        folder.erase(folder.rfind('/'));
        if (folder.empty())
            folder = "/";
        relative.remove_prefix(3);
    }
    return (folder == "/" ? "" : folder) + "/" + std::string(relative);
}

} // namespace

std::vector<std::string> privateLibraryPaths(const std::string& executableFolder, const std::string& name) {
    return {executableFolder + "/" + name, below(executableFolder, ZOL_PRIVATELIBDIR_FROM_BINDIR "/" + name)};
}

std::vector<std::string> uiLibraryPaths(const std::string& executableFolder) {
    return privateLibraryPaths(executableFolder, "libzol_ui.so");
}

std::string manualFolder(const std::string& executableFolder) {
    for (const std::string& folder : {executableFolder + "/help", below(executableFolder, ZOL_MANUALDIR_FROM_BINDIR)})
        if (platform::isRegularFile(folder + "/index.htm"))
            return folder;
    return {};
}

std::vector<std::string> translationFolders(const std::string& executableFolder) {
    return {executableFolder + "/translations", below(executableFolder, ZOL_TRANSLATIONSDIR_FROM_BINDIR)};
}

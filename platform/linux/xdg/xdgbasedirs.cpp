// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/userfolders.h"

#include <cstdlib>
#include <string_view>

// https://specifications.freedesktop.org/basedir-spec/latest/: the base
// directories must be absolute; relative ones are ignored.
namespace platform {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string homeFolder() {
    return environment("HOME");
}

std::string userConfigFolder() {
    std::string folder = environment("XDG_CONFIG_HOME");
    if (folder.empty() || folder.front() != '/')
        folder = homeFolder() + "/.config";
    return folder;
}

std::string allUsersConfigFolder() {
    const std::string dirs = environment("XDG_CONFIG_DIRS");
    std::string_view rest = dirs;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty() && dir.front() == '/')
            return std::string(dir);
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return "/etc/xdg";
}

} // namespace platform

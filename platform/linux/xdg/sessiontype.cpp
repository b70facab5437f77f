// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/sessiontype.h"

#include <cstdlib>
#include <cstring>

namespace platform {

// https://www.freedesktop.org/software/systemd/man/pam_systemd.html (XDG_SESSION_TYPE)
bool isWaylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (type && std::strcmp(type, "wayland") == 0);
}

bool hasX11Display(const std::string& displayName) {
    const char* display = std::getenv("DISPLAY");
    return !displayName.empty() || (display && *display);
}

} // namespace platform

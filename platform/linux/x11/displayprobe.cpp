// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/display.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// https://wayland.freedesktop.org/docs/html/apb.html#Client-classwl__display_1af048371dfef7577bd39a3c04b78d0374
bool waylandSocketExists(const char* name) {
    std::string path = name;
    if (path.front() != '/') {
        const char* runtime = env("XDG_RUNTIME_DIR");
        if (!runtime)
            return false;
        path = std::string(runtime) + "/" + path;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool xServerAnswers() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return ok;
}

} // namespace

bool displayAnswers() {
    if (env("QT_QPA_PLATFORM"))
        return true;
    if (const char* wayland = env("WAYLAND_DISPLAY"); wayland && waylandSocketExists(wayland))
        return true;
    return env("DISPLAY") && xServerAnswers();
}

} // namespace platform

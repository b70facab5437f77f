// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/x11/x11errors.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

const char* x11ErrorName(std::uint8_t code) {
    static const char* const names[] = {
        "Success",   "BadRequest", "BadValue",    "BadWindow",   "BadPixmap", "BadAtom",
        "BadCursor", "BadFont",    "BadMatch",    "BadDrawable", "BadAccess", "BadAlloc",
        "BadColor",  "BadGC",      "BadIDChoice", "BadName",     "BadLength", "BadImplementation",
    };
    return code < sizeof names / sizeof *names ? names[code] : "an extension's error";
}

// https://xcb.freedesktop.org/manual/group__XCB__Core__API.html (xcb_connection_has_error)
const char* x11ConnectionProblem(int code) {
    switch (code) {
    case XCB_CONN_ERROR:
        return "no X server answers";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
        return "an extension is not supported";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
        return "a request too long";
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "the display name is not understood";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "no such screen";
    case XCB_CONN_CLOSED_FDPASSING_FAILED:
        return "descriptor passing failed";
    default:
        return "the connection failed";
    }
}

const char* x11DisplayShown(const std::string& displayName) {
    const char* display = displayName.empty() ? std::getenv("DISPLAY") : displayName.c_str();
    return display ? display : "";
}

} // namespace platform

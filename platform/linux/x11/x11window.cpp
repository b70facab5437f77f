// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/display.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

// The window state the window manager reads when it maps a window, see
// https://specifications.freedesktop.org/wm-spec/latest/ar01s05.html#id-1.6.8
// (_NET_WM_STATE, a list of atoms; _NET_WM_STATE_SKIP_TASKBAR). The toolkit
// merges its own states into the list it finds when it maps the window.

namespace platform {
namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t result = XCB_ATOM_NONE;
    if (reply)
        result = reply->atom;
    std::free(reply);
    return result;
}

void addState(xcb_connection_t* c, xcb_window_t window) {
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    std::vector<xcb_atom_t> states;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        states.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    for (xcb_atom_t a : states)
        if (a == skip)
            return;
    states.push_back(skip);
    std::free(
        xcb_request_check(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                                                         static_cast<std::uint32_t>(states.size()), states.data())));
}

} // namespace

void setSkipTaskbar(std::uint64_t window) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || window == 0)
        return;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(c))
        addState(c, static_cast<xcb_window_t>(window));
    xcb_disconnect(c);
}

} // namespace platform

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

xcb_intern_atom_cookie_t askAtom(xcb_connection_t* c, const char* name) {
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t atom(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    xcb_atom_t result = XCB_ATOM_NONE;
    if (reply)
        result = reply->atom;
    std::free(reply);
    return result;
}

// With `wait`, returns once the server has the property; without, the
// change only goes out before what the connection sends next.
void addState(xcb_connection_t* c, xcb_window_t window, bool wait) {
    // Both asked before either answer is read: one round trip.
    const xcb_intern_atom_cookie_t askState = askAtom(c, "_NET_WM_STATE");
    const xcb_intern_atom_cookie_t askSkip = askAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t state = atom(c, askState);
    const xcb_atom_t skip = atom(c, askSkip);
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
    const auto count = static_cast<std::uint32_t>(states.size());
    if (wait) {
        std::free(xcb_request_check(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, window, state,
                                                                   XCB_ATOM_ATOM, 32, count, states.data())));
    } else {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, count, states.data());
        xcb_flush(c);
    }
}

} // namespace

void setSkipTaskbar(std::uint64_t window, void* connection) {
    if (window == 0)
        return;
    if (auto* c = static_cast<xcb_connection_t*>(connection)) {
        if (!xcb_connection_has_error(c))
            addState(c, static_cast<xcb_window_t>(window), false);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(c))
        addState(c, static_cast<xcb_window_t>(window), true);
    xcb_disconnect(c);
}

} // namespace platform

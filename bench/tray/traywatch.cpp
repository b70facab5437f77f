// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the X display's tray (trayer) for bench/idle.
//
//   traywatch manager [SECONDS [SELECTION]]
//       ends (0) once a tray owns the _NET_SYSTEM_TRAY_S0 selection (or a
//       window manager WM_S0, or whatever SELECTION is named).
//   traywatch icon [SECONDS]
//       prints "ready" once it watches, then, when a window moves from the
//       root window into trayer and is viewable there (a tray icon shown),
//       prints the CLOCK_MONOTONIC time of that moment in nanoseconds and
//       the window's id, and ends (0).
//   traywatch window [SECONDS]
//       prints "ready" once it watches, then, when the window manager has
//       framed a window (moved it from the root window into its frame) and
//       it is viewable there (the first window shown), prints the
//       CLOCK_MONOTONIC time of that moment in nanoseconds and the window's
//       id, and ends (0).
// Each ends with 1 after SECONDS (default 30) without it.
#include <xcb/xcb.h>

#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    return r ? r->atom : XCB_ATOM_NONE;
}

bool isTrayer(xcb_connection_t* c, xcb_window_t w) {
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr));
    if (!r)
        return false;
    const std::string value(static_cast<const char*>(xcb_get_property_value(r.get())),
                            xcb_get_property_value_length(r.get()));
    return value.find("trayer") != std::string::npos;
}

// Whether w lies inside trayer's window (some ancestor of it is trayer's).
bool insideTrayer(xcb_connection_t* c, xcb_window_t w) {
    for (int depth = 0; depth < 32; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!tree || tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root)
            return false;
        w = tree->parent;
        if (isTrayer(c, w))
            return true;
    }
    return false;
}

bool viewable(xcb_connection_t* c, xcb_window_t w) {
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

} // namespace

int main(int argc, char** argv) {
    const bool manager = argc > 1 && std::strcmp(argv[1], "manager") == 0;
    const bool window = argc > 1 && std::strcmp(argv[1], "window") == 0;
    if (argc < 2 || (!manager && !window && std::strcmp(argv[1], "icon") != 0)) {
        std::fprintf(stderr, "usage: traywatch manager|icon|window [SECONDS]\n");
        return 2;
    }
    const long long deadline = monotonicNs() + (argc > 2 ? std::atoll(argv[2]) : 30) * 1000000000LL;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "traywatch: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    if (manager) {
        const xcb_atom_t selection = atom(c, argc > 3 ? argv[3] : "_NET_SYSTEM_TRAY_S0");
        while (monotonicNs() < deadline) {
            Reply<xcb_get_selection_owner_reply_t> r(
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
            if (r && r->owner != XCB_WINDOW_NONE)
                return 0;
            poll(nullptr, 0, 20);
        }
        return 1;
    }

    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(c);
    Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::printf("ready\n");
    std::fflush(stdout);

    xcb_window_t icon = XCB_WINDOW_NONE; // moved into trayer (or a frame), not yet viewable
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (monotonicNs() < deadline) {
        xcb_generic_event_t* raw = xcb_poll_for_event(c);
        if (!raw) {
            if (xcb_connection_has_error(c))
                return 1;
            // A window inside trayer is mapped by trayer after the move; its
            // MapNotify comes to the window itself, asked for below, but its
            // parents may be mapped later still: look again now and then.
            if (icon != XCB_WINDOW_NONE && viewable(c, icon))
                break;
            poll(&pfd, 1, icon != XCB_WINDOW_NONE ? 1 : 100);
            continue;
        }
        std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(raw);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_REPARENT_NOTIFY) {
            auto* e = reinterpret_cast<xcb_reparent_notify_event_t*>(raw);
            if (e->parent != root && (window || insideTrayer(c, e->window))) {
                icon = e->window;
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, icon, XCB_CW_EVENT_MASK, &mask);
                if (viewable(c, icon))
                    break;
            }
        } else if (type == XCB_MAP_NOTIFY && icon != XCB_WINDOW_NONE) {
            if (viewable(c, icon))
                break;
        }
    }
    if (icon == XCB_WINDOW_NONE || !viewable(c, icon))
        return 1;
    std::printf("%lld 0x%x\n", monotonicNs(), icon);
    return 0;
}

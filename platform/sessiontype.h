// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace platform {

// Whether the desktop session is a Wayland one: $WAYLAND_DISPLAY is set, or
// $XDG_SESSION_TYPE is "wayland" (also for a program that runs on Qt's xcb
// platform through XWayland, where only the latter may say so). There the
// X11 calls reach only XWayland: screen pictures, hot keys and the screen's
// power go through the desktop's portals and the compositor instead.
bool isWaylandSession();

// Whether an X11 display is named: `displayName` itself, or $DISPLAY when it
// is empty.
bool hasX11Display(const std::string& displayName);

} // namespace platform

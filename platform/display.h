// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class DBusConnection;

// The screen of the user's display.
class Display {
public:
    virtual ~Display() = default;
    // Powers the monitor off now (it wakes on input); nothing happens where
    // there is no display or it can't be powered off.
    virtual void turnScreenOff() = 0;
};

class NullDisplay : public Display {
public:
    void turnScreenOff() override {}
};

// Whether a display answers that the user interface could open: a platform
// named in $QT_QPA_PLATFORM, a Wayland socket of $WAYLAND_DISPLAY, or an X
// server of $DISPLAY that accepts a connection. Qt ends the process when it
// cannot open its display, so this is asked before it is loaded.
bool displayAnswers();

// Asks the window manager to give the X window `window` of $DISPLAY no
// taskbar button (_NET_WM_STATE_SKIP_TASKBAR). For a window that is not
// mapped: window managers read the state when the window is mapped, and drop
// it when it is withdrawn, so it is set before each showing. Done when this
// returns (the X server has the property), so a map request that follows
// on another connection sees it. Nothing happens without an X server.
// `connection` (an xcb_connection_t*) is the one the window was made on,
// where it is at hand: the change then goes out on it before the map request
// that follows, without a connection of its own or a wait for the change.
void setSkipTaskbar(std::uint64_t window, void* connection = nullptr);

// In a Wayland session (isWaylandSession()) the compositor's interface on
// `sessionBus` (makeCompositorDisplay); otherwise the X server named by
// `displayName` (empty: $DISPLAY), through DPMS, connected only when it is
// needed. With neither (no display at all) the screen is left alone.
std::unique_ptr<Display> makeDisplay(DBusConnection* sessionBus, const std::string& displayName = {});

// The desktop's own request on the session bus: KDE's PowerDevil, GNOME's
// Mutter, else the screen saver. A null bus does nothing.
std::unique_ptr<Display> makeCompositorDisplay(DBusConnection* sessionBus);

} // namespace platform

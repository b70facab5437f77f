// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class DBusConnection;

// The user away: no keyboard or pointer input for a given time, told by the
// display server or the session without any polling. `reached` runs once,
// from processPending() or from within the bus's processing, when the
// user has given no input for `idleMs`; input before that only starts the
// count anew. A watch already idle that long when it starts runs it at the
// first processPending(), never from within start().
class UserIdleWatch {
public:
    virtual ~UserIdleWatch() = default;
    // False when this watch has no way to know (no display, no service).
    virtual bool start(std::int64_t idleMs, std::function<void()> reached) = 0;
    virtual void stop() = 0;
    // Watched by the event loop: when readable, processPending(); -1 for a
    // watch whose news come through the bus.
    virtual int pollDescriptor() const = 0;
    virtual void processPending() = 0;
    // What it listens to, for the log and the tests ("x11-sync", "logind").
    virtual std::string source() const = 0;
};

// On X11 the server's IDLETIME counter of the SYNC extension with an alarm
// at the time (the idle time that MIT-SCREEN-SAVER reports); on Wayland the
// compositor's ext-idle-notify-v1 where it offers it; elsewhere (a
// compositor without it, an X server without the counter) logind's IdleHint
// of the caller's session on `systemBus` (set by the desktop when the user
// went away) and its IdleSinceHint; null when none can be had.
std::unique_ptr<UserIdleWatch> makeUserIdleWatch(DBusConnection* systemBus);

} // namespace platform

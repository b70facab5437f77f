// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>

namespace platform {

// A service's refusal of a request, as the service gave it: polkit's
// "interactive authorization required", an access denied, an application's
// block inhibitor, a time-out.
struct Refusal {
    std::string service; // "org.freedesktop.login1"
    std::string request; // the method, "PowerOff"
    std::string error;   // the D-Bus error name
    std::string message; // its text, as the service wrote it
};

// How the power and session requests are made, and where a refusal goes.
struct RequestOptions {
    // The user asked at the screen (a menu item, a hot key): polkit may ask
    // for a password (logind's interactive = true). The timer and the remote
    // pages ask without it: nobody may be there to answer.
    bool interactive = false;
    // Called with each refusal; an absent service is no refusal.
    std::function<void(const Refusal&)> refused;
    // The program's event loop serves the buses (the tray program): a
    // request is sent without waiting for its answer, which goes to
    // `refused` when it arrives, so that nothing else waits while polkit asks
    // for a password or a service is slow. A request's result then says only
    // that it went out. Without it (a verb, which has nothing else to serve)
    // each request waits for its answer.
    bool asynchronous = false;
};

} // namespace platform

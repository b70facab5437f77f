// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/dbus.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// A picture of the screen through the desktop portal's Screenshot interface,
// the way a Wayland session lets a program read the screen:
// https://flatpak.github.io/xdg-desktop-portal/docs/doc-org.freedesktop.portal.Screenshot.html
// Asked without the portal's dialog (interactive false, the default of
// version 1 too); the portal may still ask the user once whether this
// program may take pictures.
class PortalScreenshot {
public:
    enum class Outcome {
        Taken,     // `uri` names the picture file the portal wrote
        Cancelled, // the user cancelled the portal's question
        Refused,   // the portal ended the request without a picture
        Vanished,  // the portal left the bus before it answered
    };
    using Done = std::function<void(Outcome outcome, const std::string& uri)>;

    virtual ~PortalScreenshot() = default;

    // Whether the portal offers screenshots (its version property answers).
    virtual bool available() = 0;
    // Asks for one picture. Ok: `done` runs later from the bus's processing,
    // unless cancel() comes first. Absent: no portal; Refused: it refused the call.
    virtual CallResult take(Done done) = 0;
    virtual bool pending() const = 0;
    virtual void cancel() = 0;

    static constexpr const char* kInterface = "org.freedesktop.portal.Screenshot";
};

// The portal on the session bus.
std::unique_ptr<PortalScreenshot> makePortalScreenshot(DBusConnection& sessionBus);

} // namespace platform

#pragma once

#include "platform/portal.h"

#include <functional>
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

    explicit PortalScreenshot(DBusConnection& sessionBus) : m_bus(sessionBus), m_request(sessionBus) {}

    // Whether the portal offers screenshots (its version property answers).
    bool available() { return portalVersion(m_bus, kInterface) > 0; }
    // Asks for one picture. Ok: `done` runs later from the bus's processing,
    // unless cancel() comes first. Absent: no portal; Refused: it refused the call.
    CallResult take(Done done);
    bool pending() const { return m_request.pending(); }
    void cancel() { m_request.cancel(); }

    static constexpr const char* kInterface = "org.freedesktop.portal.Screenshot";

private:
    DBusConnection& m_bus;
    PortalRequest m_request;
};

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/portalscreenshot.h"

#include "platform/linux/wayland/portalrequest.h"

#include <systemd/sd-bus.h>

namespace platform {

namespace {

class DesktopPortalScreenshot final : public PortalScreenshot {
public:
    explicit DesktopPortalScreenshot(DBusConnection& sessionBus) : m_bus(sessionBus), m_request(sessionBus) {}

    bool available() override { return portalVersion(m_bus, kInterface) > 0; }
    CallResult take(Done done) override;
    bool pending() const override { return m_request.pending(); }
    void cancel() override { m_request.cancel(); }

private:
    DBusConnection& m_bus;
    PortalRequest m_request;
};

// Screenshot(s parent_window, a{sv} options) -> o handle; the Response's
// results carry "uri" (s).
CallResult DesktopPortalScreenshot::take(Done done) {
    const auto arguments = [](sd_bus_message* call, const char* token) {
        int r = sd_bus_message_append(call, "s", ""); // no parent window
        if (r >= 0)
            r = sd_bus_message_open_container(call, 'a', "{sv}");
        if (r >= 0)
            r = appendStringEntry(call, "handle_token", token);
        if (r >= 0)
            r = appendBoolEntry(call, "interactive", false);
        if (r >= 0)
            r = sd_bus_message_close_container(call);
        return r;
    };
    return m_request.start(kInterface, "Screenshot", arguments,
                           [done = std::move(done)](PortalResponse response, sd_bus_message* results) {
                               std::string uri;
                               switch (response) {
                               case PortalResponse::Success:
                                   if (readStringEntry(results, "uri", uri))
                                       return done(Outcome::Taken, uri);
                                   return done(Outcome::Refused, {});
                               case PortalResponse::Cancelled:
                                   return done(Outcome::Cancelled, {});
                               case PortalResponse::Ended:
                                   return done(Outcome::Refused, {});
                               case PortalResponse::Vanished:
                                   return done(Outcome::Vanished, {});
                               }
                           });
}

} // namespace

std::unique_ptr<PortalScreenshot> makePortalScreenshot(DBusConnection& sessionBus) {
    return std::make_unique<DesktopPortalScreenshot>(sessionBus);
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/notifications.h"

#include "platform/linux/dbus/dbusconnection.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <systemd/sd-bus.h>

namespace platform {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// The icon and the desktop entry (quellwatt.desktop) of the program.
constexpr const char* kDesktopEntry = "quellwatt";

class DesktopNotifications : public Notifications {
public:
    // Asks the service's capabilities without waiting: until the answer is
    // read (by the pump of the bus) the body is taken to read markup, as the
    // common services do.
    explicit DesktopNotifications(DBusConnection* bus) : m_bus(bus) {
        if (sd_bus* connection = m_bus ? m_bus->get() : nullptr)
            sd_bus_call_method_async(connection, &m_capabilities, kService, kPath, kService, "GetCapabilities",
                                     &DesktopNotifications::onCapabilities, this, "");
    }
    ~DesktopNotifications() override {
        sd_bus_slot_unref(m_capabilities);
        sd_bus_slot_unref(m_lastcall);
    }

    void notify(const std::string& title, const std::string& text, int timeoutMs, Replace replace) override {
        Pending next{title, text, timeoutMs};
        if (replace == Replace::Previous && m_lastcall) {
            // The id of the one to replace is not known yet: sent when it is.
            m_waiting = std::move(next);
            return;
        }
        send(next, replace == Replace::Previous ? m_lastid : 0);
    }

private:
    struct Pending {
        std::string title, text;
        int timeoutMs = 0;
    };

    void send(const Pending& n, std::uint32_t replaces) {
        sd_bus* bus = m_bus ? m_bus->get() : nullptr;
        if (!bus)
            return;
        const std::string body = m_markup ? escapeNotificationMarkup(n.text) : n.text;
        sd_bus_message* message = nullptr;
        // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
        int r = sd_bus_message_new_method_call(bus, &message, kService, kPath, kService, "Notify");
        if (r >= 0)
            r = sd_bus_message_append(message, "susssasa{sv}i", "Quellwatt", replaces, kDesktopEntry, n.title.c_str(),
                                      body.c_str(), 0, 1, "desktop-entry", "s", kDesktopEntry, n.timeoutMs);
        // Not waited for: a service that is slow to start never holds up the
        // program. The answer carries the id a later notification replaces.
        sd_bus_slot* call = nullptr;
        if (r >= 0)
            r = sd_bus_call_async(bus, &call, message, &DesktopNotifications::onNotified, this, 0);
        sd_bus_message_unref(message);
        if (r < 0)
            return;
        sd_bus_slot_unref(m_lastcall);
        m_lastcall = call;
        m_lastid = 0;
        sd_bus_flush(bus);
    }

    static int onNotified(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto* self = static_cast<DesktopNotifications*>(userdata);
        std::uint32_t id = 0;
        if (!sd_bus_message_is_method_error(reply, nullptr) && sd_bus_message_read(reply, "u", &id) < 0)
            id = 0;
        self->m_lastcall = sd_bus_slot_unref(self->m_lastcall);
        self->m_lastid = id;
        if (self->m_waiting) {
            const Pending next = std::move(*self->m_waiting);
            self->m_waiting.reset();
            self->send(next, id);
        }
        return 0;
    }

    static int onCapabilities(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto* self = static_cast<DesktopNotifications*>(userdata);
        if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_enter_container(reply, 'a', "s") < 0)
            return 0;
        bool markup = false;
        const char* capability = nullptr;
        while (sd_bus_message_read(reply, "s", &capability) > 0)
            markup = markup || std::strcmp(capability, "body-markup") == 0;
        self->m_markup = markup;
        return 0;
    }

    DBusConnection* m_bus;
    sd_bus_slot* m_capabilities = nullptr;
    bool m_markup = true;
    sd_bus_slot* m_lastcall = nullptr; // the last Notify while its answer is awaited
    std::uint32_t m_lastid = 0;        // the id its answer gave
    std::optional<Pending> m_waiting;  // a replacing notification waiting for that id
};

} // namespace

std::string escapeNotificationMarkup(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::unique_ptr<Notifications> makeNotifications(DBusConnection* sessionBus) {
    return std::make_unique<DesktopNotifications>(sessionBus);
}

} // namespace platform

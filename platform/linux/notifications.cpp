#include "platform/notifications.h"

#include "platform/dbus.h"

#include <cstring>
#include <systemd/sd-bus.h>

namespace platform {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

class DesktopNotifications : public Notifications {
public:
    explicit DesktopNotifications(DBusConnection* bus) : m_bus(bus) {}

    void notify(const std::string& title, const std::string& text, int timeoutms) override {
        sd_bus* bus = m_bus ? m_bus->get() : nullptr;
        if (!bus)
            return;
        const std::string body = readsmarkup(bus) ? escapenotificationmarkup(text) : text;
        sd_bus_message* message = nullptr;
        // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
        int r = sd_bus_message_new_method_call(bus, &message, kService, kPath, kService, "Notify");
        if (r >= 0)
            r = sd_bus_message_append(message, "susssasa{sv}i", "Quellwatt", 0u, "", title.c_str(), body.c_str(), 0, 0,
                                      timeoutms);
        if (r >= 0)
            r = sd_bus_call_async(bus, nullptr, message, nullptr, nullptr, 0);
        sd_bus_message_unref(message);
        if (r >= 0)
            sd_bus_flush(bus);
    }

private:
    // GetCapabilities, asked once: does the body take markup ("body-markup")?
    bool readsmarkup(sd_bus* bus) {
        if (m_asked)
            return m_markup;
        m_asked = true;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        if (sd_bus_call_method(bus, kService, kPath, kService, "GetCapabilities", &error, &reply, "") >= 0 &&
            sd_bus_message_enter_container(reply, 'a', "s") >= 0) {
            const char* capability = nullptr;
            while (sd_bus_message_read(reply, "s", &capability) > 0)
                if (std::strcmp(capability, "body-markup") == 0)
                    m_markup = true;
        } else {
            m_asked = false; // no service yet: ask again next time
        }
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return m_markup;
    }

    DBusConnection* m_bus;
    bool m_asked = false;
    bool m_markup = false;
};

} // namespace

std::string escapenotificationmarkup(const std::string& text) {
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

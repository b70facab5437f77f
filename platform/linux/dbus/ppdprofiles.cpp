// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/dbusconnection.h"
#include "platform/linux/dbus/upowerdict.h"
#include "platform/powerprofiles.h"

#include <systemd/sd-bus.h>

// power-profiles-daemon, see
// https://gitlab.freedesktop.org/upower/power-profiles-daemon (its D-Bus
// interface net.hadess.PowerProfiles on object /net/hadess/PowerProfiles):
//   profiles()          property Profiles (aa{sv}), the "Profile" of each entry
//   activeProfile()     property ActiveProfile (s)
//   setActiveProfile()  Properties.Set of ActiveProfile; the daemon refuses
//                       names it doesn't offer
// A PropertiesChanged of that object, and the daemon's name changing owner
// (a restart, which may come back with another profile), are the change signals.

namespace platform {
namespace {

constexpr const char* kService = "net.hadess.PowerProfiles";
constexpr const char* kPath = "/net/hadess/PowerProfiles";
constexpr const char* kInterface = "net.hadess.PowerProfiles";

class PpdProfiles : public PowerProfiles {
public:
    explicit PpdProfiles(DBusConnection& bus) : m_bus(bus), m_signals(bus) {}

    std::vector<std::string> profiles() override {
        std::vector<std::string> names;
        BusMessage reply;
        if (m_bus.getProperty(reply, kUiCallTimeoutUsec, kService, kPath, kInterface, "Profiles") != CallResult::Ok)
            return names;
        // Anything but an array of dictionaries reads as no profiles.
        if (sd_bus_message_enter_container(reply.get(), SD_BUS_TYPE_VARIANT, "aa{sv}") > 0 &&
            sd_bus_message_enter_container(reply.get(), SD_BUS_TYPE_ARRAY, "a{sv}") > 0) {
            Dict entry;
            while (sd_bus_message_at_end(reply.get(), false) == 0 && readDict(reply.get(), entry) >= 0) {
                std::string name;
                if (dictString(entry, "Profile", name) && !name.empty())
                    names.push_back(name);
                entry.clear();
            }
        }
        return names;
    }

    std::string activeProfile() override {
        std::string name;
        BusMessage reply;
        if (m_bus.getProperty(reply, kUiCallTimeoutUsec, kService, kPath, kInterface, "ActiveProfile") !=
            CallResult::Ok)
            return name;
        DictValue value;
        if (readVariant(reply.get(), value) >= 0 && std::holds_alternative<std::string>(value))
            name = std::get<std::string>(value);
        return name;
    }

    bool setActiveProfile(const std::string& name) override {
        return m_bus.setStringProperty(kUiCallTimeoutUsec, kService, kPath, kInterface, "ActiveProfile",
                                       name.c_str()) == CallResult::Ok;
    }

    void setChangedHandler(std::function<void()> changed) override {
        m_signals.reset(std::move(changed));
        m_signals.add(kService, kPath, kPropertiesInterface, "PropertiesChanged");
        m_signals.addOwnerChanged(kService);
    }

private:
    DBusConnection& m_bus;
    BusSignals m_signals;
};

} // namespace

std::unique_ptr<PowerProfiles> makePowerProfiles(DBusConnection* systemBus) {
    if (!systemBus)
        return std::make_unique<NullPowerProfiles>();
    return std::make_unique<PpdProfiles>(*systemBus);
}

} // namespace platform

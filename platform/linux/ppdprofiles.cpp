#include "platform/dbus.h"
#include "platform/linux/upowerdict.h"
#include "platform/powerprofiles.h"

#include <systemd/sd-bus.h>

// power-profiles-daemon, see
// https://gitlab.freedesktop.org/upower/power-profiles-daemon (its D-Bus
// interface net.hadess.PowerProfiles on object /net/hadess/PowerProfiles):
//   profiles()          property Profiles (aa{sv}), the "Profile" of each entry
//   activeProfile()     property ActiveProfile (s)
//   setActiveProfile()  Properties.Set of ActiveProfile; the daemon refuses
//                       names it doesn't offer
// A PropertiesChanged of that object is the change signal.

namespace platform {
namespace {

constexpr const char* kService = "net.hadess.PowerProfiles";
constexpr const char* kPath = "/net/hadess/PowerProfiles";
constexpr const char* kInterface = "net.hadess.PowerProfiles";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// Called on the user-interface thread: a hung daemon must not freeze it long.
constexpr std::uint64_t kCallTimeoutUsec = 5'000'000;

// Calls Properties.Get and leaves the reply's read position at the variant.
sd_bus_message* getProperty(sd_bus* bus, const char* name) {
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r = sd_bus_message_new_method_call(bus, &call, kService, kPath, kProperties, "Get");
    if (r >= 0)
        r = sd_bus_message_append(call, "ss", kInterface, name);
    if (r >= 0)
        r = sd_bus_call(bus, call, kCallTimeoutUsec, &error, &reply);
    sd_bus_message_unref(call);
    sd_bus_error_free(&error);
    if (r < 0) {
        sd_bus_message_unref(reply);
        return nullptr;
    }
    return reply;
}

class PpdProfiles : public PowerProfiles {
public:
    explicit PpdProfiles(DBusConnection& bus) : m_bus(bus) {}
    ~PpdProfiles() override { sd_bus_slot_unref(m_slot); }

    std::vector<std::string> profiles() override {
        std::vector<std::string> names;
        sd_bus* bus = m_bus.get();
        sd_bus_message* reply = bus ? getProperty(bus, "Profiles") : nullptr;
        if (!reply)
            return names;
        // Anything but an array of dictionaries reads as no profiles.
        if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_VARIANT, "aa{sv}") > 0 &&
            sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "a{sv}") > 0) {
            Dict entry;
            while (sd_bus_message_at_end(reply, false) == 0 && readDict(reply, entry) >= 0) {
                std::string name;
                if (dictString(entry, "Profile", name) && !name.empty())
                    names.push_back(name);
                entry.clear();
            }
        }
        sd_bus_message_unref(reply);
        return names;
    }

    std::string activeProfile() override {
        std::string name;
        sd_bus* bus = m_bus.get();
        sd_bus_message* reply = bus ? getProperty(bus, "ActiveProfile") : nullptr;
        if (!reply)
            return name;
        DictValue value;
        if (readVariant(reply, value) >= 0 && std::holds_alternative<std::string>(value))
            name = std::get<std::string>(value);
        sd_bus_message_unref(reply);
        return name;
    }

    bool setActiveProfile(const std::string& name) override {
        sd_bus* bus = m_bus.get();
        if (!bus)
            return false;
        sd_bus_message* call = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        int r = sd_bus_message_new_method_call(bus, &call, kService, kPath, kProperties, "Set");
        if (r >= 0)
            r = sd_bus_message_append(call, "ssv", kInterface, "ActiveProfile", "s", name.c_str());
        if (r >= 0)
            r = sd_bus_call(bus, call, kCallTimeoutUsec, &error, nullptr);
        sd_bus_message_unref(call);
        sd_bus_error_free(&error);
        return r >= 0;
    }

    void setChangedHandler(std::function<void()> changed) override {
        m_slot = sd_bus_slot_unref(m_slot);
        m_changed = std::move(changed);
        sd_bus* bus = m_bus.get();
        if (!bus || !m_changed)
            return;
        sd_bus_match_signal(bus, &m_slot, kService, kPath, kProperties, "PropertiesChanged", onSignal, this);
    }

private:
    static int onSignal(sd_bus_message*, void* userdata, sd_bus_error*) {
        auto* self = static_cast<PpdProfiles*>(userdata);
        if (self->m_changed)
            self->m_changed();
        return 0;
    }

    DBusConnection& m_bus;
    std::function<void()> m_changed;
    sd_bus_slot* m_slot = nullptr;
};

} // namespace

std::unique_ptr<PowerProfiles> makePowerProfiles(DBusConnection* systemBus) {
    if (!systemBus)
        return std::make_unique<NullPowerProfiles>();
    return std::make_unique<PpdProfiles>(*systemBus);
}

} // namespace platform

#include "platform/battery.h"
#include "platform/dbus.h"
#include "platform/linux/upowerdict.h"
#include "platform/linux/upowerstatus.h"

#include <systemd/sd-bus.h>

// UPower, see https://upower.freedesktop.org/docs/ref-dbus.html
//
// The status comes from the display device, the composite battery UPower
// keeps for desktop indicators (object /org/freedesktop/UPower/devices/DisplayDevice,
// interface org.freedesktop.UPower.Device, read with one Properties.GetAll),
// and the daemon's OnBattery (object /org/freedesktop/UPower). The mapping
// into the status record is upowerstatus(). A PropertiesChanged on either
// object, and the daemon's name changing owner, are the change signals.

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.UPower";
constexpr const char* kPath = "/org/freedesktop/UPower";
constexpr const char* kInterface = "org.freedesktop.UPower";
constexpr const char* kDisplayPath = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* kDeviceInterface = "org.freedesktop.UPower.Device";

class UPowerBattery : public Battery {
public:
    explicit UPowerBattery(DBusConnection& bus) : m_bus(bus) {}
    ~UPowerBattery() override { unsubscribe(); }

    void read(PowerStatus& status) override {
        UPowerValues values;
        Dict device;
        if (getAll(kDisplayPath, kDeviceInterface, device)) {
            values.reachable = true;
            bool b = false;
            if (dictBool(device, "IsPresent", b))
                values.isPresent = b;
            std::uint32_t state = 0;
            if (dictUInt32(device, "State", state))
                values.state = state;
            double percentage = 0.0;
            if (dictDouble(device, "Percentage", percentage))
                values.percentage = percentage;
            std::int64_t seconds = 0;
            if (dictInt64(device, "TimeToEmpty", seconds))
                values.timeToEmpty = seconds;
            Dict daemon;
            if (getAll(kPath, kInterface, daemon) && dictBool(daemon, "OnBattery", b))
                values.onBattery = b;
        }
        status = upowerstatus(values);
    }

    void setChangedHandler(std::function<void()> changed) override {
        unsubscribe();
        m_changed = std::move(changed);
        sd_bus* bus = m_bus.get();
        if (!bus || !m_changed)
            return;
        // The sender is the service's well-known name: the bus only passes on
        // its owner's signals. Their content is not used, the status is read anew.
        sd_bus_match_signal(bus, &m_slots[0], kService, kDisplayPath, kPropertiesInterface, "PropertiesChanged",
                            onSignal, this);
        sd_bus_match_signal(bus, &m_slots[1], kService, kPath, kPropertiesInterface, "PropertiesChanged", onSignal,
                            this);
        sd_bus_add_match(bus, &m_slots[2],
                         "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                         "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.freedesktop.UPower'",
                         onSignal, this);
    }

private:
    bool getAll(const char* path, const char* interface, Dict& dict) {
        BusMessage reply;
        return m_bus.getAllProperties(reply, kUiCallTimeoutUsec, kService, path, interface) == CallResult::Ok &&
               readDict(reply.get(), dict) >= 0;
    }

    static int onSignal(sd_bus_message*, void* userdata, sd_bus_error*) {
        auto* self = static_cast<UPowerBattery*>(userdata);
        if (self->m_changed)
            self->m_changed();
        return 0;
    }

    void unsubscribe() {
        for (sd_bus_slot*& slot : m_slots)
            slot = sd_bus_slot_unref(slot);
    }

    DBusConnection& m_bus;
    std::function<void()> m_changed;
    sd_bus_slot* m_slots[3] = {nullptr, nullptr, nullptr};
};

} // namespace

std::unique_ptr<Battery> makeBattery(DBusConnection* systemBus) {
    if (!systemBus)
        return std::make_unique<NullBattery>();
    return std::make_unique<UPowerBattery>(*systemBus);
}

} // namespace platform

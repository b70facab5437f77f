// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/battery.h"
#include "platform/linux/dbus/dbusconnection.h"
#include "platform/linux/dbus/upowerdict.h"
#include "platform/linux/dbus/upowerstatus.h"

// UPower, see https://upower.freedesktop.org/docs/ref-dbus.html
//
// The status comes from the display device, the composite battery UPower
// keeps for desktop indicators (object /org/freedesktop/UPower/devices/DisplayDevice,
// interface org.freedesktop.UPower.Device, read with one Properties.GetAll),
// and the daemon's OnBattery (object /org/freedesktop/UPower). The mapping
// into the status record is upowerStatus(). A PropertiesChanged on either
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
    explicit UPowerBattery(DBusConnection& bus) : m_bus(bus), m_signals(bus) {}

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
        status = upowerStatus(values);
    }

    void setChangedHandler(std::function<void()> changed) override {
        m_signals.reset(std::move(changed));
        // The sender is the service's well-known name: the bus only passes on
        // its owner's signals. Their content is not used, the status is read anew.
        m_signals.add(kService, kDisplayPath, kPropertiesInterface, "PropertiesChanged");
        m_signals.add(kService, kPath, kPropertiesInterface, "PropertiesChanged");
        m_signals.addOwnerChanged(kService);
    }

private:
    bool getAll(const char* path, const char* interface, Dict& dict) {
        BusMessage reply;
        return m_bus.getAllProperties(reply, kUiCallTimeoutUsec, kService, path, interface) == CallResult::Ok &&
               readDict(reply.get(), dict) >= 0;
    }

    DBusConnection& m_bus;
    BusSignals m_signals;
};

} // namespace

std::unique_ptr<Battery> makeBattery(DBusConnection* systemBus) {
    if (!systemBus)
        return std::make_unique<NullBattery>();
    return std::make_unique<UPowerBattery>(*systemBus);
}

} // namespace platform

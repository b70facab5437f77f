// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class DBusConnection;

// The system power status in the form of the Windows SYSTEM_POWER_STATUS
// record, the fields the battery display reads. Its codes:
//   acLineStatus        0 on battery, 1 on mains, 255 unknown
//   batteryFlag         bits 1 high, 2 low, 4 critical, 8 charging,
//                       0x80 no system battery; 255 unknown (includes 0x80)
//   batteryLifePercent  0..100, 255 unknown
//   batteryLifeTime     remaining seconds, -1 unknown
struct PowerStatus {
    static constexpr std::uint8_t kOnBattery = 0;
    static constexpr std::uint8_t kOnMains = 1;
    static constexpr std::uint8_t kUnknown = 255;
    static constexpr std::uint8_t kFlagHigh = 1;
    static constexpr std::uint8_t kFlagLow = 2;
    static constexpr std::uint8_t kFlagCritical = 4;
    static constexpr std::uint8_t kFlagCharging = 8;
    static constexpr std::uint8_t kFlagNoBattery = 0x80;
    static constexpr std::int32_t kTimeUnknown = -1;

    std::uint8_t acLineStatus = 0;       // (ACLineStatus)
    std::uint8_t batteryFlag = 0;        // (BatteryFlag)
    std::uint8_t batteryLifePercent = 0; // (BatteryLifePercent)
    std::int32_t batteryLifeTime = 0;    // (BatteryLifeTime)

    // Everything unknown: what a machine without a power service reports.
    static PowerStatus unknown() { return {kUnknown, kUnknown, kUnknown, kTimeUnknown}; }
    bool operator==(const PowerStatus&) const = default;
};

// Where the power status comes from.
class Battery {
public:
    virtual ~Battery() = default;
    // Reads the current status into `status`; a source that can't answer
    // fills PowerStatus::unknown().
    virtual void read(PowerStatus& status) = 0;
    // `changed` runs each time the service signals that the status changed
    // (or the service came or went). It runs inside the bus's event
    // processing: it should only schedule the re-read, not read at once.
    virtual void setChangedHandler(std::function<void()> changed) = 0;
};

// Knows nothing: every read is the unknown record, nothing ever changes.
class NullBattery : public Battery {
public:
    void read(PowerStatus& status) override { status = PowerStatus::unknown(); }
    void setChangedHandler(std::function<void()>) override {}
};

// UPower's display device on the given system bus (the object must not
// outlive the bus); a null bus gives NullBattery.
std::unique_ptr<Battery> makeBattery(DBusConnection* systemBus);

} // namespace platform

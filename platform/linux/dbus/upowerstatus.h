// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/battery.h"

#include <cstdint>
#include <optional>

namespace platform {

// What UPower reported, each value empty when it was missing or of an
// unexpected type. https://upower.freedesktop.org/docs/Device.html
struct UPowerValues {
    bool reachable = false;             // the daemon answered for its display device
    std::optional<bool> onBattery;      // org.freedesktop.UPower OnBattery
    std::optional<bool> isPresent;      // display device IsPresent
    std::optional<std::uint32_t> state; // display device State
    std::optional<double> percentage;   // display device Percentage
    std::optional<std::int64_t> timeToEmpty;
};

// UPower device states (Device.State).
enum class UPowerState : std::uint32_t {
    Unknown = 0,
    Charging = 1,
    Discharging = 2,
    Empty = 3,
    FullyCharged = 4,
    PendingCharge = 5,
    PendingDischarge = 6,
};

// The mapping into the status record:
//   not reachable              everything unknown (255, 255, 255, -1)
//   acLineStatus               OnBattery true 0, false 1, missing 255
//   batteryFlag                IsPresent false 0x80; missing 255; present:
//                              8 when State is Charging, plus 1 above 66 %,
//                              2 below 33 %, 4 below 5 %
//   batteryLifePercent         Percentage rounded, 255 when missing, not a
//                              number or outside 0..100 (or no battery)
//   batteryLifeTime            TimeToEmpty in seconds when a present battery
//                              is not charging and it is 1..2^31-1, else -1
PowerStatus upowerStatus(const UPowerValues& values);

} // namespace platform

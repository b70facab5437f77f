// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/upowerstatus.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

std::uint8_t percentOf(const std::optional<double>& percentage) {
    if (!percentage || !std::isfinite(*percentage))
        return PowerStatus::kUnknown;
    const double rounded = std::round(*percentage);
    if (rounded < 0.0 || rounded > 100.0)
        return PowerStatus::kUnknown;
    return static_cast<std::uint8_t>(rounded);
}

} // namespace

PowerStatus upowerStatus(const UPowerValues& values) {
    PowerStatus status = PowerStatus::unknown();
    if (!values.reachable)
        return status;
    if (values.onBattery)
        status.acLineStatus = *values.onBattery ? PowerStatus::kOnBattery : PowerStatus::kOnMains;
    if (!values.isPresent)
        return status;
    if (!*values.isPresent) {
        status.batteryFlag = PowerStatus::kFlagNoBattery;
        return status;
    }
    status.batteryLifePercent = percentOf(values.percentage);
    const bool charging = values.state == static_cast<std::uint32_t>(UPowerState::Charging);
    std::uint8_t flag = charging ? PowerStatus::kFlagCharging : 0;
    if (status.batteryLifePercent != PowerStatus::kUnknown) {
        if (status.batteryLifePercent > 66)
            flag |= PowerStatus::kFlagHigh;
        if (status.batteryLifePercent < 33)
            flag |= PowerStatus::kFlagLow;
        if (status.batteryLifePercent < 5)
            flag |= PowerStatus::kFlagCritical;
    }
    status.batteryFlag = flag;
    // UPower reports 0 while it doesn't know, and the time is only a battery's
    // remaining time while it is not being charged.
    if (!charging && values.timeToEmpty && *values.timeToEmpty > 0 &&
        *values.timeToEmpty <= std::numeric_limits<std::int32_t>::max())
        status.batteryLifeTime = static_cast<std::int32_t>(*values.timeToEmpty);
    return status;
}

} // namespace platform

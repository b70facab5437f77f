#include "platform/linux/upowerstatus.h"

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

PowerStatus upowerstatus(const UPowerValues& values) {
    PowerStatus status = PowerStatus::unknown();
    if (!values.reachable)
        return status;
    if (values.onBattery)
        status.ACLineStatus = *values.onBattery ? PowerStatus::kOnBattery : PowerStatus::kOnMains;
    if (!values.isPresent)
        return status;
    if (!*values.isPresent) {
        status.BatteryFlag = PowerStatus::kFlagNoBattery;
        return status;
    }
    status.BatteryLifePercent = percentOf(values.percentage);
    const bool charging = values.state == static_cast<std::uint32_t>(UPowerState::Charging);
    std::uint8_t flag = charging ? PowerStatus::kFlagCharging : 0;
    if (status.BatteryLifePercent != PowerStatus::kUnknown) {
        if (status.BatteryLifePercent > 66)
            flag |= PowerStatus::kFlagHigh;
        if (status.BatteryLifePercent < 33)
            flag |= PowerStatus::kFlagLow;
        if (status.BatteryLifePercent < 5)
            flag |= PowerStatus::kFlagCritical;
    }
    status.BatteryFlag = flag;
    // UPower reports 0 while it doesn't know, and the time is only a battery's
    // remaining time while it is not being charged.
    if (!charging && values.timeToEmpty && *values.timeToEmpty > 0 &&
        *values.timeToEmpty <= std::numeric_limits<std::int32_t>::max())
        status.BatteryLifeTime = static_cast<std::int32_t>(*values.timeToEmpty);
    return status;
}

} // namespace platform

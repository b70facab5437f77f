// SPDX-License-Identifier: GPL-3.0-or-later

#include "cpumon/meterarithmetic.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace cpumon {

int loadPercent(double fraction) {
    double v = fraction * 100.0;
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    double r = std::round(v); // halves away from zero
    if (std::fabs(v - std::trunc(v)) == 0.5)
        r = 2.0 * std::round(v / 2.0);
    return static_cast<int>(r);
}

PeriodFigures periodFigures(const std::vector<int>& samples) {
    PeriodFigures figures;
    if (samples.empty())
        return figures;
    std::int64_t sum = 0;
    for (int s : samples)
        sum += s;
    figures.average = static_cast<int>(sum / static_cast<std::int64_t>(samples.size()));
    figures.peak = std::max(0, *std::max_element(samples.begin(), samples.end()));
    return figures;
}

int comparedValue(const Settings& params, const PeriodFigures& figures) {
    return params.idle_mode == 0 ? figures.average : figures.peak;
}

QString periodText(const Settings& params) {
    return QString::number(params.idle_testperiod) + QStringLiteral("s");
}

QString thresholdText(const Settings& params) {
    return QString::number(params.idle_maxcpu) + QStringLiteral("%") +
           (params.idle_mode == 0 ? QStringLiteral("A") : QStringLiteral("P"));
}

int intervalMs(int seconds) {
    constexpr int kMaxSeconds = 24 * 24 * 3600;
    return std::clamp(seconds, 1, kMaxSeconds) * 1000;
}

} // namespace cpumon

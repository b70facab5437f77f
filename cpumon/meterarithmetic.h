// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/settings.h"

#include <QString>

#include <vector>

namespace cpumon {

// A busy fraction as a whole percentage, halves rounded to even (0.125 -> 12,
// 0.135 -> 14); out-of-range values are pinned to the int range.
int loadPercent(double fraction);

struct PeriodFigures {
    int average = 0; // sum / count, truncated toward zero
    int peak = 0;    // the largest sample, but at least 0
};
// The figures of a non-empty test period.
PeriodFigures periodFigures(const std::vector<int>& samples);

// The value compared with `idle_maxcpu`: the average for `idle_mode` 0, the
// peak for any other mode.
int comparedValue(const Settings& params, const PeriodFigures& figures);

// "20s", "5%A" / "5%P".
QString periodText(const Settings& params);
QString thresholdText(const Settings& params);

// Timer intervals in ms from settings in seconds, kept to 1 s .. 24 days so
// that a stored 0 cannot make a timer spin and a huge value cannot overflow.
int intervalMs(int seconds);

} // namespace cpumon

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The remaining-time text of a span given in days: "1 days, 02:05:09 left",
// "00:00:59 left". The day count is that of the absolute span held as a
// 16-bit unsigned number (65,536 days or more wrap around); the day part is
// left out when it is 0.
QString remainingTimeText(double days);

// The whole days, hours, minutes and seconds of a span given in days, as the
// timer dialog's countdown fields show them (days as a 16-bit unsigned
// number, the sign of the span dropped).
struct Countdown {
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    bool operator==(const Countdown&) const = default;
};
Countdown splitCountdown(double days);

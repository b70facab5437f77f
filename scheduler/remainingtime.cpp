// SPDX-License-Identifier: GPL-3.0-or-later

#include "scheduler/remainingtime.h"

#include "core/daycount.h"

#include <cmath>
#include <cstdint>

Countdown splitCountdown(double days) {
    // The time of day is the fraction to the millisecond, its seconds cut.
    DayParts parts = splitDayCount(std::fabs(days));
    Countdown c;
    c.days = static_cast<std::uint16_t>(parts.days);
    c.hours = static_cast<int>(parts.msecs / 3600000);
    c.minutes = static_cast<int>(parts.msecs / 60000 % 60);
    c.seconds = static_cast<int>(parts.msecs / 1000 % 60);
    return c;
}

QString remainingTimeText(double days) {
    Countdown c = splitCountdown(days);
    QString text;
    if (c.days > 0)
        text = QString::number(c.days) + QStringLiteral(" days, ");
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    return text + two(c.hours) + u':' + two(c.minutes) + u':' + two(c.seconds) + QStringLiteral(" left");
}

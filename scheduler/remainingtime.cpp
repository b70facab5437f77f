#include "scheduler/remainingtime.h"

#include <cmath>
#include <cstdint>

Countdown splitcountdown(double days) {
    constexpr qint64 msecsperday = 86400000;
    double span = std::fabs(days);
    // The whole days are cut, as the day count's integer part; the time of
    // day is the fraction to the millisecond, its seconds cut.
    double whole = std::trunc(span);
    qint64 msecs = std::llround((span - whole) * msecsperday);
    double daypart = whole;
    if (msecs >= msecsperday) {
        msecs -= msecsperday;
        daypart += 1;
    }
    Countdown c;
    c.days = static_cast<std::uint16_t>(static_cast<qint64>(std::fmod(daypart, 65536.0)));
    c.hours = static_cast<int>(msecs / 3600000);
    c.minutes = static_cast<int>(msecs / 60000 % 60);
    c.seconds = static_cast<int>(msecs / 1000 % 60);
    return c;
}

QString remainingtimetext(double days) {
    Countdown c = splitcountdown(days);
    QString text;
    if (c.days > 0)
        text = QString::number(c.days) + QStringLiteral(" days, ");
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    return text + two(c.hours) + u':' + two(c.minutes) + u':' + two(c.seconds) + QStringLiteral(" left");
}

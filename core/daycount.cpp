#include "core/daycount.h"

#include <QTimeZone>
#include <cmath>

namespace {

constexpr qint64 msecsperday = 86400000;

qint64 epochjulianday() {
    return QDate(1899, 12, 30).toJulianDay();
}

} // namespace

DayParts splitdaycount(double daycount) {
    double whole = std::trunc(daycount);
    DayParts parts;
    parts.msecs = std::llround(std::fabs(daycount - whole) * msecsperday);
    parts.days = static_cast<qint64>(whole);
    if (parts.msecs >= msecsperday) {
        parts.msecs -= msecsperday;
        parts.days += daycount < 0 ? -1 : 1;
    }
    return parts;
}

double todaycount(const QDate& date, const QTime& time) {
    double days = static_cast<double>(date.toJulianDay() - epochjulianday());
    double fraction = time.isValid() ? time.msecsSinceStartOfDay() / static_cast<double>(msecsperday) : 0.0;
    return days < 0 ? days - fraction : days + fraction;
}

double todaycount(const QDateTime& datetime) {
    return todaycount(datetime.date(), datetime.time());
}

QDate daycountdate(double daycount) {
    return QDate::fromJulianDay(epochjulianday() + splitdaycount(daycount).days);
}

QTime daycounttime(double daycount) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(splitdaycount(daycount).msecs));
}

namespace {

// The instant of a wall-clock moment, in milliseconds since the epoch. A
// skipped wall-clock time is read with the offset in force before the skip,
// which puts it after the transition by as much as it lay inside the gap.
qint64 instant(double daycount) {
    QDate date = daycountdate(daycount);
    QTime time = daycounttime(daycount);
    QDateTime local(date, time);
    if (local.isValid())
        return local.toMSecsSinceEpoch();
    // Gaps are a few hours at most and never on two days running.
    QDateTime before(date.addDays(-1), time);
    int offset = before.isValid() ? before.offsetFromUtc() : 0;
    QDateTime utc(date, time, QTimeZone::utc());
    return utc.toMSecsSinceEpoch() - qint64(offset) * 1000;
}

} // namespace

qint64 elapsedmsecs(double a, double b) {
    return instant(b) - instant(a);
}

#include "core/daycount.h"

#include <QTimeZone>
#include <cmath>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

qint64 epochJulianDay() {
    return QDate(1899, 12, 30).toJulianDay();
}

} // namespace

DayParts splitDayCount(double dayCount) {
    double whole = std::trunc(dayCount);
    DayParts parts;
    parts.msecs = std::llround(std::fabs(dayCount - whole) * kMsecsPerDay);
    parts.days = static_cast<qint64>(whole);
    if (parts.msecs >= kMsecsPerDay) {
        parts.msecs -= kMsecsPerDay;
        parts.days += dayCount < 0 ? -1 : 1;
    }
    return parts;
}

double toDayCount(const QDate& date, const QTime& time) {
    double days = static_cast<double>(date.toJulianDay() - epochJulianDay());
    double fraction = time.isValid() ? time.msecsSinceStartOfDay() / static_cast<double>(kMsecsPerDay) : 0.0;
    return days < 0 ? days - fraction : days + fraction;
}

double toDayCount(const QDateTime& dateTime) {
    return toDayCount(dateTime.date(), dateTime.time());
}

QDate dayCountDate(double dayCount) {
    return QDate::fromJulianDay(epochJulianDay() + splitDayCount(dayCount).days);
}

QTime dayCountTime(double dayCount) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(splitDayCount(dayCount).msecs));
}

namespace {

// The instant of a wall-clock moment, in milliseconds since the epoch. A
// skipped wall-clock time is read with the offset in force before the skip,
// which puts it after the transition by as much as it lay inside the gap.
qint64 instant(double dayCount) {
    QDate date = dayCountDate(dayCount);
    QTime time = dayCountTime(dayCount);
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

qint64 elapsedMsecs(double a, double b) {
    return instant(b) - instant(a);
}

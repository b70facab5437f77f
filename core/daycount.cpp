// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/daycount.h"

#include <QTimeZone>

#include <algorithm>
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

namespace {

qint64 localOffsetMs(qint64 instantMs) {
    return qint64(QDateTime::fromMSecsSinceEpoch(instantMs).offsetFromUtc()) * 1000;
}

} // namespace

// Between two transitions of the zone the wall clock runs with real time at
// one offset, so in each stretch the first instant at or after the moment
// is the moment less that offset, if it falls within the stretch. A zone's
// offsets lie within a day of UTC, so the walk ends a day past the moment.
qint64 firstInstantAt(double dayCount, qint64 fromMs) {
    const qint64 wallMs =
        QDateTime(dayCountDate(dayCount), dayCountTime(dayCount), QTimeZone::utc()).toMSecsSinceEpoch();
    const qint64 lastMs = wallMs + kMsecsPerDay;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    qint64 startMs = fromMs;
    while (startMs < lastMs) {
        const qint64 candidateMs = std::max(startMs, wallMs - localOffsetMs(startMs));
        const QTimeZone::OffsetData next =
            zone.hasTransitions() ? zone.nextTransition(QDateTime::fromMSecsSinceEpoch(startMs, QTimeZone::utc()))
                                  : QTimeZone::OffsetData{};
        if (!next.atUtc.isValid() || candidateMs < next.atUtc.toMSecsSinceEpoch())
            return candidateMs;
        startMs = next.atUtc.toMSecsSinceEpoch();
    }
    return std::max(fromMs, lastMs);
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Moments are local wall-clock times held as day counts: days since
// 30 December 1899, the time of day as the fraction (negative counts keep
// the time of day as the fraction's absolute value). These are the only
// conversions between day counts and Qt's date and time types.

// The day count of a wall-clock date and time (milliseconds kept).
double toDayCount(const QDate& date, const QTime& time);
double toDayCount(const QDateTime& dateTime);

// The whole days and the milliseconds of the day of a day count, rounded to
// the millisecond, with a fraction that rounds up to a whole day carried into
// the days (a negative count gives negative days and the fraction's absolute
// value as the milliseconds).
struct DayParts {
    qint64 days = 0;
    qint64 msecs = 0;
};
DayParts splitDayCount(double dayCount);

// The wall-clock date and time of a day count, to the millisecond.
QDate dayCountDate(double dayCount);
QTime dayCountTime(double dayCount);

// Milliseconds from a to b, counted in real elapsed time rather than in
// wall-clock difference, so a clock change of the local zone between the
// two (daylight saving) does not count as time passed.
qint64 elapsedMsecs(double a, double b);

// The first instant, in milliseconds since the epoch and not before
// `fromMs`, at which the local wall clock reads `dayCount` or later: when a
// task due at that moment becomes due for a clock looked at continuously. A
// moment in a skipped hour comes at the skip; a repeated one at its first
// showing after `fromMs`; a passed one at `fromMs`.
qint64 firstInstantAt(double dayCount, qint64 fromMs);

#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// The date-time text of a moment (a day count, see daycount.h): the user's
// locale short date (a two-digit year widened to four digits), a blank and
// the locale long time without the time zone; the blank and the time are
// left out when hours, minutes and seconds are all zero. Milliseconds are
// never shown. Used for every moment shown or stored as text.
QString dateTimeText(double dayCount);
QString dateTimeText(double dayCount, const QLocale& locale);

// The two formats of that text, also the display formats of the timer
// dialog's date and time pickers.
QString shortDateFormat(const QLocale& locale = QLocale::system());
QString longTimeFormat(const QLocale& locale = QLocale::system());

// Reads a date-time text written by dateTimeText under the locale now in
// force (the date alone gives that midnight); nothing when it does not parse.
std::optional<double> parseDateTimeText(const QString& text);
std::optional<double> parseDateTimeText(const QString& text, const QLocale& locale);

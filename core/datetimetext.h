#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// The date-time text of a moment (a day count, see daycount.h): the user's
// locale short date (a two-digit year widened to four digits), a blank and
// the locale long time without the time zone; the blank and the time are
// left out when hours, minutes and seconds are all zero. Milliseconds are
// never shown. Used for every moment shown or stored as text.
QString datetimetext(double daycount);
QString datetimetext(double daycount, const QLocale& locale);

// The two formats of that text, also the display formats of the timer
// dialog's date and time pickers.
QString shortdateformat(const QLocale& locale = QLocale::system());
QString longtimeformat(const QLocale& locale = QLocale::system());

// Reads a date-time text written by datetimetext under the locale now in
// force (the date alone gives that midnight); nothing when it does not parse.
std::optional<double> parsedatetimetext(const QString& text);
std::optional<double> parsedatetimetext(const QString& text, const QLocale& locale);

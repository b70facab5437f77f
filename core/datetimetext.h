// SPDX-License-Identifier: GPL-3.0-or-later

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

// Reads a date-time text: the form dateTimeText writes under `locale` (the
// date alone gives that midnight), else ISO 8601 ("2027-01-04T09:00:00", a
// blank for the "T", the date alone; with a zone offset, that moment on the
// local clock), else the form written under the C locale ("4 Jan 2027
// 09:00:00"). So a stored moment written in either of the two locale-free
// forms reads the same under every locale. Nothing when no form parses: a
// text written under another locale usually does not, and is never guessed.
std::optional<double> parseDateTimeText(const QString& text);
std::optional<double> parseDateTimeText(const QString& text, const QLocale& locale);

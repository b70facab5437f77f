// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The file name of a screenshot: `moment` written by the date-time mask
// `mask` (the setting ss_fndatetime), with the names, formats, separators
// and AM/PM texts of `locale`. The mask is read left to right, its letters
// in either case:
//
//   "text" 'text'   the text itself
//   /  :            the locale's date / time separator
//   c               short date, and unless the time is 00:00:00 a blank and the long time
//   d dd            day of month; ddd dddd day name; ddddd short date; dddddd long date
//   aaa aaaa        day name
//   m mm            month, or minutes when the specifier before is h or hh;
//                   mmm mmmm month name
//   y yy / yyy yyyy two / four digit year
//   h hh            hour, 1..12 when an am/pm specifier follows anywhere later
//                   in the mask, else 0..23
//   n nn  s ss      minute, second
//   z zz zzz        milliseconds, at least 1 / 2 / 3 digits
//   t tt            short / long time
//   am/pm a/p       "am"/"pm", "a"/"p", in the letter case of the mask
//   ampm            the locale's AM or PM text
//   e g             year of the era, era name (the Gregorian calendar has none)
//   anything else   itself (no specifier: passed over by the two rules above)
//
// The result is cut at 256 characters.
QString formatDateTimeMask(const QString& mask, const QDateTime& moment, const QLocale& locale = QLocale::system());

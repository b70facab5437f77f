// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/datetimemask.h"

#include "tests/support/testrunner.h"

#include <QTest>

// File names from the date-time mask, in two locales, at fixed moments.
class TestDateTimeMask : public QObject {
    Q_OBJECT
private slots:
    void format_data();
    void format();
};

namespace {

// Thursday 9 December 2010, 14:03:05.123
const QDateTime kAfternoon(QDate(2010, 12, 9), QTime(14, 3, 5, 123));
// Monday 7 March 2005, 09:08:07.004
const QDateTime kMorning(QDate(2005, 3, 7), QTime(9, 8, 7, 4));
const QDateTime kMidnight(QDate(2010, 12, 9), QTime(0, 0));
const QDateTime kAfterMidnight(QDate(2010, 12, 9), QTime(0, 30));
const QDateTime kNoon(QDate(2010, 12, 9), QTime(12, 0));

} // namespace

void TestDateTimeMask::format_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");

    auto row = [](const char* name, const char* locale, const QString& mask, const QDateTime& moment,
                  const QString& expected) { QTest::newRow(name) << locale << mask << moment << expected; };

    row("default mask", "en_US", "\"ScreenShot-\"yyyymmdd-hhnnsszzz", kAfternoon, "ScreenShot-20101209-140305123");
    row("default mask, morning", "de_DE", "\"ScreenShot-\"yyyymmdd-hhnnsszzz", kMorning,
        "ScreenShot-20050307-090807004");
    row("empty", "en_US", "", kAfternoon, "");
    row("single quotes keep letters and separators", "en_US", "'dd/mm h:n'", kAfternoon, "dd/mm h:n");
    row("quote without end", "en_US", "yyyy\"dd", kAfternoon, "2010dd");
    row("other quote inside", "en_US", "\"it's\"", kAfternoon, "it's");

    row("date separator en", "en_US", "dd/mm/yyyy", kAfternoon, "09/12/2010");
    row("date separator de", "de_DE", "dd/mm/yyyy", kAfternoon, "09.12.2010");
    row("time separator", "de_DE", "hh:nn:ss", kAfternoon, "14:03:05");

    row("c en", "en_US", "c", kAfternoon, "12/9/2010 2:03:05 PM");
    row("c de", "de_DE", "c", kAfternoon, "09.12.2010 14:03:05");
    row("c at midnight: the date alone", "en_US", "c", kMidnight, "12/9/2010");
    row("c with milliseconds only: the date alone", "de_DE", "c", QDateTime(QDate(2010, 12, 9), QTime(0, 0, 0, 500)),
        "09.12.2010");

    row("d dd", "en_US", "d-dd", kMorning, "7-07");
    row("day names en", "en_US", "ddd dddd", kAfternoon, "Thu Thursday");
    row("day names de", "de_DE", "ddd dddd", kAfternoon, "Do Donnerstag");
    row("short date", "en_US", "ddddd", kAfternoon, "12/9/2010");
    row("long date en", "en_US", "dddddd", kAfternoon, "Thursday, December 9, 2010");
    row("long date de, more d", "de_DE", "ddddddd", kAfternoon, "Donnerstag, 9. Dezember 2010");
    row("aaa aaaa", "de_DE", "aaa aaaa", kMorning, "Mo Montag");
    row("aaaaa: aaaa and an a", "en_US", "aaaaa", kMorning, "Mondaya");

    row("m mm", "en_US", "m-mm", kMorning, "3-03");
    row("month names en", "en_US", "mmm mmmm mmmmm", kAfternoon, "Dec December December");
    row("month names de", "de_DE", "mmm mmmm", kMorning, "Mär März");
    row("minutes after h", "en_US", "h:m", kMorning, "9:8");
    row("minutes after hh, blank between", "en_US", "hh mm", kAfternoon, "14 03");
    row("minutes after h, quoted text between", "en_US", "h'h'mm", kAfternoon, "14h03");
    row("minutes after h, another character between", "en_US", "hxm", kAfternoon, "14x3");
    row("minutes after h, an a that is no specifier between", "en_US", "h a mm", kAfternoon, "14 a 03");
    row("month after another specifier", "en_US", "hdm", kAfternoon, "14912");
    row("month after d, a character between", "en_US", "dxm", kAfternoon, "9x12");
    row("month after the minutes of an h", "en_US", "hm m", kAfternoon, "143 12");
    row("month after an am/pm", "en_US", "h am/pm m", kAfternoon, "2 pm 12");
    row("month before h", "en_US", "mh", kAfternoon, "1214");

    row("years", "en_US", "y-yy-yyy-yyyy-yyyyy", kMorning, "05-05-2005-2005-2005");
    row("letters in either case", "en_US", "YYYYMMDD-HHNNSS", kAfternoon, "20101209-140305");

    row("24 hours", "en_US", "h hh", kMorning, "9 09");
    row("am/pm", "en_US", "h am/pm", kAfternoon, "2 pm");
    row("AM/PM keeps the mask's case", "en_US", "hh AM/PM", kMorning, "09 AM");
    row("Am/Pm", "en_US", "h Am/Pm", kAfternoon, "2 Pm");
    row("a/p", "en_US", "h a/p", kAfternoon, "2 p");
    row("A/P", "en_US", "h A/P", kMorning, "9 A");
    row("ampm is the locale's text", "de_DE", "h ampm", kAfternoon, "2 PM");
    row("12 am after midnight", "en_US", "h:nn am/pm", kAfterMidnight, "12:30 am");
    row("12 pm at noon", "en_US", "h am/pm", kNoon, "12 pm");
    // An hour is on the 12-hour clock exactly when an am/pm specifier
    // follows it, anywhere later in the mask.
    row("am/pm later: every hour before it", "en_US", "h h am/pm", kAfternoon, "2 2 pm");
    row("am/pm between two hours", "en_US", "hh am/pm hh", kAfternoon, "02 pm 14");
    row("am/pm in quotes is text", "en_US", "h'am/pm'", kAfternoon, "14am/pm");
    row("a day name before the am/pm", "en_US", "hh aaa am/pm", kAfternoon, "02 Thu pm");
    row("an a of no specifier before the am/pm", "en_US", "h a am/pm", kAfternoon, "2 a pm");
    row("a/p after the minutes", "en_US", "h:nn:ss a/p", kAfternoon, "2:03:05 p");
    row("ampm after a date", "de_DE", "hh dd.mm.yyyy ampm", kAfternoon, "02 09.12.2010 PM");
    row("am/pm earlier in the mask: 24 hours", "en_US", "am/pm hh", kAfternoon, "pm 14");
    row("am/pm earlier, a/p later", "en_US", "am/pm h a/p", kAfternoon, "pm 2 p");
    row("aaaam/pm: a day name, then m/pm", "en_US", "h aaaam/pm", kAfternoon, "14 Thursday12/p12");
    row("am/pm without h", "en_US", "am/pm a/p", kMorning, "am a");

    row("n nn s ss", "en_US", "n nn s ss", kMorning, "8 08 7 07");
    row("hours, minutes, seconds cut at two digits", "en_US", "hhh nnn sss", kMorning, "09 08 07");
    row("milliseconds", "en_US", "z zz zzz zzzz", kMorning, "4 04 004 004");
    row("milliseconds, three digits", "en_US", "z", kAfternoon, "123");
    row("t tt en", "en_US", "t tt", kAfternoon, "2:03 PM 2:03:05 PM");
    row("t tt de", "de_DE", "t tt", kAfternoon, "14:03 14:03:05");

    row("year of the era, no era name", "en_US", "e ee eee g", kAfternoon, "10 10 2010 ");
    row("e without a leading zero", "en_US", "e", kMorning, "5");

    row("other characters", "en_US", "#_-+ bfijklopqruvwx", kAfternoon, "#_-+ bfijklopqruvwx");
    row("a alone", "en_US", "a aa", kAfternoon, "a aa");
    row("cut at 256", "en_US", QString(300, u'x'), kAfternoon, QString(256, u'x'));
    row("cut at 256 inside quotes", "en_US", u'"' + QString(300, u'q') + u'"', kAfternoon, QString(256, u'q'));
    row("c repeated is one c", "en_US", QString(30, u'c'), kAfternoon, "12/9/2010 2:03:05 PM");
    row("long names cut too", "en_US", QStringLiteral("dddddd-").repeated(20), kAfternoon,
        QStringLiteral("Thursday, December 9, 2010-").repeated(20).left(256));
}

void TestDateTimeMask::format() {
    QFETCH(QString, locale);
    QFETCH(QString, mask);
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    QCOMPARE(formatDateTimeMask(mask, moment, QLocale(locale)), expected);
}

static RegisterTest<TestDateTimeMask> registered;

#include "tst_datetimemask.moc"

// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/datetimetext.h"
#include "core/daycount.h"
#include "scheduler/remainingtime.h"
#include "scheduler/scheduler.h"
#include "tests/scheduler/enginerig.h"
#include "tests/support/testrunner.h"

#include <QTest>
#include <QTimeZone>

// Day counts, the date-time and remaining-time texts, and how the engine
// treats the local clock changing under a task. Run with TZ=Europe/Berlin
// (daylight saving from 28 March 2027 02:00 to 31 October 2027 03:00) and the
// C locale, which ctest sets.
class TestSchedulerMoments : public QObject {
    Q_OBJECT
private slots:
    void dayCounts_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<double>("daycount");
        QTest::newRow("the epoch") << QDate(1899, 12, 30) << QTime(0, 0) << 0.0;
        QTest::newRow("first of 1900") << QDate(1900, 1, 1) << QTime(0, 0) << 2.0;
        QTest::newRow("noon") << QDate(2026, 12, 24) << QTime(12, 0) << 46380.5;
        QTest::newRow("six in the morning") << QDate(2000, 1, 1) << QTime(6, 0) << 36526.25;
        QTest::newRow("before the epoch") << QDate(1899, 12, 29) << QTime(6, 0) << -1.25;
    }
    void dayCounts() {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(double, daycount);
        QCOMPARE(toDayCount(date, time), daycount);
        QCOMPARE(dayCountDate(daycount), date);
        QCOMPARE(dayCountTime(daycount), time);
    }

    void dayCountKeepsMilliseconds() {
        QDate date(2026, 3, 1);
        QTime time(23, 59, 59, 999);
        double d = toDayCount(date, time);
        QCOMPARE(dayCountDate(d), date);
        QCOMPARE(dayCountTime(d), time);
    }

    void dateTimeText_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("two-digit year widened")
            << "en_US" << QDate(2026, 12, 24) << QTime(13, 5, 9) << "12/24/2026 1:05:09 PM";
        QTest::newRow("time zone left out")
            << "de_DE" << QDate(2026, 12, 24) << QTime(13, 5, 9) << "24.12.2026 13:05:09";
        QTest::newRow("midnight is the date alone") << "de_DE" << QDate(2026, 12, 24) << QTime(0, 0) << "24.12.2026";
        QTest::newRow("milliseconds are not shown")
            << "de_DE" << QDate(2026, 1, 2) << QTime(0, 0, 0, 400) << "02.01.2026";
        QTest::newRow("one second after midnight")
            << "en_US" << QDate(2026, 1, 2) << QTime(0, 0, 1) << "1/2/2026 12:00:01 AM";
        QTest::newRow("the system locale") << "" << QDate(2026, 12, 24) << QTime(13, 5, 9) << "24 Dec 2026 13:05:09";
    }
    void dateTimeText() {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QLocale l = locale.isEmpty() ? QLocale::system() : QLocale(locale);
        QCOMPARE(::dateTimeText(toDayCount(date, time), l), text);
        std::optional<double> back = parseDateTimeText(text, l);
        QVERIFY(back.has_value());
        QTime whole(time.hour(), time.minute(), time.second());
        QCOMPARE(*back, toDayCount(date, whole));
    }

    // Text written under one locale and read under another does not parse:
    // the reader then takes the present moment.
    void unreadableDateTimeText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "tomorrow";
        QTest::newRow("another locale's text") << "12/24/2026 1:05:09 PM";
        QTest::newRow("no such day") << "31.02.2026";
    }
    void unreadableDateTimeText() {
        QFETCH(QString, text);
        QVERIFY(!parseDateTimeText(text, QLocale(QStringLiteral("de_DE"))).has_value());
    }

    // The two locale-free forms read the same under every locale, so a
    // settings file written in one of them keeps its moment when it moves.
    void localeFreeForms_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("moment");
        const QDateTime nine(QDate(2027, 1, 4), QTime(9, 0));
        const struct {
            const char* name;
            const char* text;
            QDateTime moment;
        } forms[] = {
            {"ISO 8601", "2027-01-04T09:00:00", nine},
            {"ISO 8601 with a blank", "2027-01-04 09:00:00", nine},
            {"ISO 8601 without seconds", "2027-01-04T09:00", nine},
            {"ISO 8601 date alone", "2027-01-04", QDateTime(QDate(2027, 1, 4), QTime(0, 0))},
            {"ISO 8601 in UTC", "2027-01-04T08:00:00Z", nine},
            {"ISO 8601 with an offset", "2027-07-04T09:00:00+02:00", QDateTime(QDate(2027, 7, 4), QTime(9, 0))},
            {"ISO 8601 in the skipped hour", "2027-03-28T02:30:00", QDateTime(QDate(2027, 3, 28), QTime(2, 30))},
            {"C locale", "4 Jan 2027 09:00:00", nine},
            {"C locale, date alone", "4 Jan 2027", QDateTime(QDate(2027, 1, 4), QTime(0, 0))},
        };
        for (const char* locale : {"de_DE", "en_US", "ja_JP", "ar_EG"})
            for (const auto& form : forms)
                QTest::addRow("%s under %s", form.name, locale)
                    << QString::fromLatin1(locale) << QString::fromLatin1(form.text) << form.moment;
    }
    void localeFreeForms() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDateTime, moment);
        const std::optional<double> read = parseDateTimeText(text, QLocale(locale));
        QVERIFY(read.has_value());
        QCOMPARE(*read, toDayCount(moment.date(), moment.time()));
    }

    void remainingTimeText_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("26 h 5 min 9 s") << 26 * 3600 + 5 * 60 + 9.0 << "1 days, 02:05:09 left";
        QTest::newRow("59 s") << 59.0 << "00:00:59 left";
        QTest::newRow("nothing") << 0.0 << "00:00:00 left";
        QTest::newRow("fractions of a second cut") << 59.9 << "00:00:59 left";
        QTest::newRow("a moment past") << -61.0 << "00:01:01 left";
        QTest::newRow("65,536 days wrap to 0") << 65536 * 86400.0 + 1 << "00:00:01 left";
        QTest::newRow("65,537 days wrap to 1") << 65537 * 86400.0 << "1 days, 00:00:00 left";
    }
    void remainingTimeText() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(::remainingTimeText(seconds / 86400.0), text);
    }

    void elapsedAcrossClockChanges_data() {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<int>("minutes");
        QTest::newRow("ordinary day") << QDateTime(QDate(2027, 6, 1), QTime(1, 0))
                                      << QDateTime(QDate(2027, 6, 1), QTime(4, 0)) << 180;
        QTest::newRow("clocks go forward")
            << QDateTime(QDate(2027, 3, 28), QTime(1, 0)) << QDateTime(QDate(2027, 3, 28), QTime(4, 0)) << 120;
        QTest::newRow("clocks go back") << QDateTime(QDate(2027, 10, 31), QTime(1, 0))
                                        << QDateTime(QDate(2027, 10, 31), QTime(4, 0)) << 240;
    }
    void elapsedAcrossClockChanges() {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(int, minutes);
        QCOMPARE(elapsedMsecs(toDayCount(from), toDayCount(to)), qint64(minutes) * 60000);
    }

    // When a task becomes due for a clock looked at continuously, as an
    // instant (UTC), from the instant the look begins.
    void firstInstantAtMoment_data() {
        QTest::addColumn<QDateTime>("moment"); // local
        QTest::addColumn<QDateTime>("from");   // UTC
        QTest::addColumn<QDateTime>("due");    // UTC
        const auto local = [](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); };
        const auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
        };
        QTest::newRow("summer time") << local(2027, 6, 1, 12, 0) << utc(2027, 6, 1, 8, 0) << utc(2027, 6, 1, 10, 0);
        QTest::newRow("winter time") << local(2027, 1, 5, 12, 0) << utc(2027, 1, 1, 8, 0) << utc(2027, 1, 5, 11, 0);
        QTest::newRow("across the change to summer time")
            << local(2027, 4, 2, 12, 0) << utc(2027, 3, 20, 8, 0) << utc(2027, 4, 2, 10, 0);
        QTest::newRow("a year ahead") << local(2028, 6, 1, 12, 0) << utc(2027, 6, 1, 8, 0) << utc(2028, 6, 1, 10, 0);
        QTest::newRow("in the skipped hour: at the skip")
            << local(2027, 3, 28, 2, 30) << utc(2027, 3, 27, 20, 0) << utc(2027, 3, 28, 1, 0);
        QTest::newRow("in the repeated hour: its first showing")
            << local(2027, 10, 31, 2, 30) << utc(2027, 10, 30, 20, 0) << utc(2027, 10, 31, 0, 30);
        QTest::newRow("in the repeated hour, looked for in its second showing")
            << local(2027, 10, 31, 2, 30) << utc(2027, 10, 31, 1, 10) << utc(2027, 10, 31, 1, 30);
        QTest::newRow("after the repeated hour")
            << local(2027, 10, 31, 3, 15) << utc(2027, 10, 30, 20, 0) << utc(2027, 10, 31, 2, 15);
        QTest::newRow("passed: at once") << local(2027, 6, 1, 12, 0) << utc(2027, 6, 2, 8, 0) << utc(2027, 6, 2, 8, 0);
    }
    void firstInstantAtMoment() {
        QFETCH(QDateTime, moment);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, due);
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(firstInstantAt(toDayCount(moment), from.toMSecsSinceEpoch()),
                                                QTimeZone::utc()),
                 due);
    }

    // A moment in the hour skipped when clocks go forward is due at the
    // first tick after the jump and is on time, not an hour late.
    void taskInSkippedHourRunsOnce() {
        Rig rig(QDate(2027, 3, 28), QTime(2, 30));
        rig.clock.set(QDate(2027, 3, 28), QTime(1, 59, 59));
        rig.execTimer.wake();
        QVERIFY(rig.runner.started.isEmpty());
        rig.clock.set(QDate(2027, 3, 28), QTime(3, 0, 0));
        rig.execTimer.wake();
        rig.clock.advance(1);
        rig.execTimer.wake();
        QCOMPARE(rig.runner.started.size(), 1);
        QCOMPARE(rig.balloons.titles, QStringList{QStringLiteral("ZOL Timer execution.")});
    }

    // A moment in the hour that repeats when clocks go back runs at its
    // first pass; the second pass finds no task.
    void taskInRepeatedHourRunsOnce() {
        Rig rig(QDate(2027, 10, 31), QTime(2, 30));
        rig.clock.set(QDate(2027, 10, 31), QTime(2, 30, 0));
        rig.execTimer.wake();
        rig.clock.set(QDate(2027, 10, 31), QTime(2, 0, 0));
        for (int i = 0; i < 3600; i += 600) {
            rig.clock.advance(600);
            rig.execTimer.wake();
        }
        QCOMPARE(rig.runner.started.size(), 1);
    }

    void clockSetByHand_data() {
        QTest::addColumn<int>("jumpsecs");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("set back: the task waits and runs once") << -3600 << "ZOL Timer execution.";
        QTest::newRow("set forward within the grace time: runs") << 4 * 60 << "ZOL Timer execution.";
        QTest::newRow("set forward beyond the grace time: expires") << 2 * 3600 << "ZOL Timer expired and won't run!";
    }
    void clockSetByHand() {
        QFETCH(int, jumpsecs);
        QFETCH(QString, balloon);
        Rig rig(QDate(2027, 6, 1), QTime(12, 0));
        rig.clock.set(QDate(2027, 6, 1), QTime(11, 59, 59));
        rig.clock.advance(jumpsecs + 1);
        for (int i = 0; i < 3 * 3600 && rig.task.enabled; ++i) {
            rig.execTimer.wake();
            rig.clock.advance(1);
        }
        QCOMPARE(rig.balloons.titles, QStringList{balloon});
        QCOMPARE(rig.runner.started.size(), balloon.contains(u"expired") ? 0 : 1);
    }

private:
    struct Rig : EngineRig {
        Rig(const QDate& date, const QTime& time) {
            task.command = QStringLiteral("zol lock");
            task.warningtime = 0;
            arm(toDayCount(date, time));
        }
    };
};

static RegisterTest<TestSchedulerMoments> registered;
#include "tst_moments.moc"

// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/clock.h"
#include "core/daycount.h"
#include "core/localtime.h"
#include "tests/support/testrunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cstdio>
#include <ctime>

// The local time kept between readings: the same offsets as the C library
// across the zone's transitions, and a new zone seen once its file is
// replaced or TZ changes. Run with TZ=Europe/Berlin, which ctest sets.
class TestLocalTime : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    // In the order a clock reads them, so that each comes inside or at the
    // end of what the one before kept.
    void offsetsAcrossTransitions_data() {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<int>("offset");
        const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
        };
        QTest::newRow("winter, an hour before the skip") << utc(2027, 3, 28, 0, 0, 0, 0) << 3600;
        QTest::newRow("the last millisecond of winter") << utc(2027, 3, 28, 0, 59, 59, 999) << 3600;
        QTest::newRow("the skip") << utc(2027, 3, 28, 1, 0, 0, 0) << 7200;
        QTest::newRow("summer") << utc(2027, 7, 1, 12, 0, 0, 0) << 7200;
        QTest::newRow("half an hour before the repeat") << utc(2027, 10, 31, 0, 30, 0, 0) << 7200;
        QTest::newRow("the repeat") << utc(2027, 10, 31, 1, 0, 0, 0) << 3600;
        QTest::newRow("back in summer") << utc(2027, 10, 31, 0, 59, 59, 999) << 7200;
    }
    void offsetsAcrossTransitions() {
        QFETCH(QDateTime, utc);
        QFETCH(int, offset);
        QCOMPARE(localOffsetAt(utc.toMSecsSinceEpoch()), offset);
        QCOMPARE(localOffsetAt(utc.toMSecsSinceEpoch()),
                 QDateTime::fromMSecsSinceEpoch(utc.toMSecsSinceEpoch()).offsetFromUtc());
    }

    void nowIsTheLibrarysNow() {
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime now = currentLocalDateTime();
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(before <= now && now <= after);
        QCOMPARE(now.offsetFromUtc(), after.offsetFromUtc());
        QVERIFY(toDayCount(before) <= SystemClock().now() && SystemClock().now() <= toDayCount(currentLocalDateTime()));
    }

    void followsTz() {
        QCOMPARE(currentLocalDateTime().offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
        qputenv("TZ", "Asia/Tokyo");
        QCOMPARE(currentLocalDateTime().offsetFromUtc(), 9 * 3600);
    }

    // The zone file replaced (a new link renamed over it, as timedatectl
    // does) or written in place: looked up again, and only then. (The C
    // library itself reads a file named by TZ only once, so the offset is
    // not compared here.)
    void followsTheZoneFile_data() {
        QTest::addColumn<bool>("rename");
        QTest::newRow("renamed over") << true;
        QTest::newRow("written in place") << false;
    }
    void followsTheZoneFile() {
        QFETCH(bool, rename);
        QTemporaryDir dir;
        const QString zone = dir.filePath(QStringLiteral("localtime"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"), zone));
        qputenv("TZ", (u':' + zone).toLocal8Bit());
        QCOMPARE(currentLocalDateTime().offsetFromUtc(), 9 * 3600);
        const int lookUps = localTimeLookUps();
        for (int i = 0; i < 100; ++i)
            currentLocalDateTime();
        QCoreApplication::processEvents();
        QCOMPARE(localTimeLookUps(), lookUps);
        QFile kolkata(QStringLiteral("/usr/share/zoneinfo/Asia/Kolkata"));
        QVERIFY(kolkata.open(QIODevice::ReadOnly));
        const QByteArray bytes = kolkata.readAll();
        if (rename) {
            QFile next(dir.filePath(QStringLiteral("localtime.new")));
            QVERIFY(next.open(QIODevice::WriteOnly));
            next.write(bytes);
            next.close();
            QVERIFY(::rename(qPrintable(next.fileName()), qPrintable(zone)) == 0);
        } else {
            QFile same(zone);
            QVERIFY(same.open(QIODevice::WriteOnly | QIODevice::Truncate));
            same.write(bytes);
        }
        QTRY_VERIFY((currentLocalDateTime(), localTimeLookUps() > lookUps));
    }
};

static RegisterTest<TestLocalTime> registered;
#include "tst_localtime.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The words of "zol schedule": durations, local moments (in a zone with
// daylight saving), the command line made of a verb or of words, and what
// is refused.

#include "app/schedulecommand.h"
#include "core/timewords.h"
#include "envoverride.h"
#include "platform/process.h"
#include "tests/support/testrunner.h"

#include <QTest>

#include <ctime>

namespace {

// Berlin's clock while the test runs.
struct BerlinClock {
    EnvOverride tz{"TZ", "Europe/Berlin"};
    BerlinClock() { tzset(); }
    ~BerlinClock() { tzset(); }
};

std::vector<std::string> words(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& word : list)
        out.push_back(word.toStdString());
    return out;
}

// 2027-01-04 12:00:00 in Berlin (UTC+1).
constexpr qint64 kNow = 1799060400;

} // namespace

class TestTaskWords : public QObject {
    Q_OBJECT
private slots:
    void durations_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds"); // -1: refused
        QTest::newRow("90m") << "90m" << qint64(5400);
        QTest::newRow("1h30m") << "1h30m" << qint64(5400);
        QTest::newRow("45s") << "45s" << qint64(45);
        QTest::newRow("2d12h") << "2d12h" << qint64(216000);
        QTest::newRow("1d2h3m4s") << "1d2h3m4s" << qint64(93784);
        QTest::newRow("leading zeros") << "007m" << qint64(420);
        QTest::newRow("zero in a part") << "1h0m" << qint64(3600);
        QTest::newRow("zero") << "0s" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("no unit") << "90" << qint64(-1);
        QTest::newRow("unit alone") << "m" << qint64(-1);
        QTest::newRow("units out of order") << "30m1h" << qint64(-1);
        QTest::newRow("unit twice") << "1m1m" << qint64(-1);
        QTest::newRow("upper case") << "90M" << qint64(-1);
        QTest::newRow("blank") << "1h 30m" << qint64(-1);
        QTest::newRow("sign") << "-5m" << qint64(-1);
        QTest::newRow("fraction") << "1.5h" << qint64(-1);
        QTest::newRow("word") << "5min" << qint64(-1);
        QTest::newRow("100 years") << "36600d" << qint64(3162240000);
        QTest::newRow("beyond 100 years") << "36601d" << qint64(-1);
        QTest::newRow("overflowing digits") << "99999999999999999999s" << qint64(-1);
    }
    void durations() {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        const std::optional<std::int64_t> parsed = parseDurationSeconds(text.toStdString());
        QCOMPARE(parsed.value_or(-1), seconds);
    }

    // The seconds since the epoch at which Berlin's clock reads the text.
    void moments_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds"); // -1 not a moment, -2 the clock skips it
        QTest::newRow("winter") << "2027-01-04 12:00" << qint64(kNow);
        QTest::newRow("with seconds") << "2027-01-04 12:00:30" << kNow + 30;
        QTest::newRow("summer") << "2027-07-01 12:00" << qint64(1814436000);
        QTest::newRow("leap day") << "2028-02-29 00:00" << qint64(1835391600);
        QTest::newRow("no leap day") << "2027-02-29 00:00" << qint64(-1);
        QTest::newRow("2100 is no leap year") << "2100-02-29 00:00" << qint64(-1);
        QTest::newRow("skipped at the spring change") << "2027-03-28 02:30" << qint64(-2);
        QTest::newRow("after the spring change") << "2027-03-28 03:00" << qint64(1806195600);
        // 02:30 comes twice in October: the first, still summer time.
        QTest::newRow("twice at the autumn change") << "2027-10-31 02:30" << qint64(1824942600);
        QTest::newRow("month 13") << "2027-13-01 10:00" << qint64(-1);
        QTest::newRow("hour 24") << "2027-01-04 24:00" << qint64(-1);
        QTest::newRow("second 60") << "2027-01-04 10:00:60" << qint64(-1);
        QTest::newRow("one-digit month") << "2027-1-04 10:00" << qint64(-1);
        QTest::newRow("T between") << "2027-01-04T10:00" << qint64(-1);
        QTest::newRow("date alone") << "2027-01-04" << qint64(-1);
        QTest::newRow("trailing blank") << "2027-01-04 10:00 " << qint64(-1);
    }
    void moments() {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        BerlinClock berlin;
        const std::optional<LocalMoment> moment = parseLocalMoment(text.toStdString());
        if (seconds == -1) {
            QVERIFY(!moment);
            return;
        }
        QVERIFY(moment);
        QCOMPARE(localMomentSeconds(*moment).value_or(-2), seconds);
    }

    void schedule_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("command"); // empty: refused
        QTest::addColumn<qint64>("moment");
        QTest::addColumn<int>("warning");
        QTest::addColumn<bool>("whenIdle");
        QTest::newRow("verb in") << QStringList{"--in", "90m", "shutdown"} << "zol shutdown" << kNow + 5400 << 0
                                 << false;
        QTest::newRow("verb at") << QStringList{"--at", "2027-01-04 18:30", "lockworkstation"} << "zol lockworkstation"
                                 << kNow + 6 * 3600 + 1800 << 0 << false;
        QTest::newRow("= forms") << QStringList{"--in=45s", "--warn=15", "sleep"} << "zol sleep" << kNow + 45 << 15
                                 << false;
        QTest::newRow("options after the moment")
            << QStringList{"--warn", "20", "--when-idle", "--in", "1h", "hibernate"} << "zol hibernate" << kNow + 3600
            << 20 << true;
        QTest::newRow("message") << QStringList{"--in", "1m", "showmessage", "Tea", "is ready!"}
                                 << "zol showmessage Tea \"is ready!\"" << kNow + 60 << 0 << false;
        QTest::newRow("command line") << QStringList{"--in", "1m", "--", "sh", "-c", "echo 'a b' > /tmp/x"}
                                      << "sh -c \"echo 'a b' > /tmp/x\"" << kNow + 60 << 0 << false;
        QTest::newRow("command line of an option")
            << QStringList{"--in", "1m", "--", "--help"} << "--help" << kNow + 60 << 0 << false;
        QTest::newRow("unknown verb") << QStringList{"--in", "1m", "reboot"} << "" << qint64(0) << 0 << false;
        QTest::newRow("verb with words") << QStringList{"--in", "1m", "shutdown", "now"} << "" << qint64(0) << 0
                                         << false;
        QTest::newRow("past") << QStringList{"--at", "2027-01-04 11:59:59", "shutdown"} << "" << qint64(0) << 0
                              << false;
        QTest::newRow("now") << QStringList{"--at", "2027-01-04 12:00", "shutdown"} << "" << qint64(0) << 0 << false;
        QTest::newRow("skipped hour") << QStringList{"--at", "2027-03-28 02:30", "shutdown"} << "" << qint64(0) << 0
                                      << false;
        QTest::newRow("both") << QStringList{"--in", "1m", "--at", "2027-02-01 10:00", "shutdown"} << "" << qint64(0)
                              << 0 << false;
        QTest::newRow("--in twice") << QStringList{"--in", "1m", "--in", "2m", "shutdown"} << "" << qint64(0) << 0
                                    << false;
        QTest::newRow("no moment") << QStringList{"shutdown"} << "" << qint64(0) << 0 << false;
        QTest::newRow("--in without value") << QStringList{"--in"} << "" << qint64(0) << 0 << false;
        QTest::newRow("nothing to run") << QStringList{"--in", "1m"} << "" << qint64(0) << 0 << false;
        QTest::newRow("nothing after --") << QStringList{"--in", "1m", "--"} << "" << qint64(0) << 0 << false;
        QTest::newRow("warning too big") << QStringList{"--in", "1m", "--warn", "2147483648", "shutdown"} << ""
                                         << qint64(0) << 0 << false;
        QTest::newRow("warning negative")
            << QStringList{"--in", "1m", "--warn", "-1", "shutdown"} << "" << qint64(0) << 0 << false;
        QTest::newRow("unknown option") << QStringList{"--in", "1m", "--when-lunch", "shutdown"} << "" << qint64(0) << 0
                                        << false;
    }
    void schedule() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, command);
        BerlinClock berlin;
        const ParsedSchedule parsed = parseScheduleArguments(words(arguments), kNow);
        if (command.isEmpty()) {
            QVERIFY(!parsed.arguments);
            QVERIFY(!parsed.error.empty());
            return;
        }
        QVERIFY2(parsed.arguments, parsed.error.c_str());
        QCOMPARE(QString::fromStdString(parsed.arguments->command), command);
        QTEST(qint64(parsed.arguments->moment), "moment");
        QTEST(int(parsed.arguments->warning), "warning");
        QTEST(parsed.arguments->whenIdle, "whenIdle");
    }

    // The waits for an event: each its own option and value; one at most.
    void waitOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("wait"); // empty: refused
        QTest::addColumn<QString>("value");
        QTest::newRow("inactive") << QStringList{"--when-inactive", "30m"} << "inactive"
                                  << "1800";
        QTest::newRow("inactive =") << QStringList{"--when-inactive=1h30m"} << "inactive"
                                    << "5400";
        QTest::newRow("inactive zero") << QStringList{"--when-inactive", "0m"} << ""
                                       << "";
        QTest::newRow("inactive negative") << QStringList{"--when-inactive", "-5m"} << ""
                                           << "";
        QTest::newRow("inactive no unit") << QStringList{"--when-inactive", "30"} << ""
                                          << "";
        QTest::newRow("process by name") << QStringList{"--when-process-ends", "rsync"} << "process"
                                         << "rsync";
        QTest::newRow("process by pid") << QStringList{"--when-process-ends", "4242"} << "process"
                                        << "4242";
        QTest::newRow("process empty") << QStringList{"--when-process-ends", ""} << ""
                                       << "";
        QTest::newRow("battery") << QStringList{"--when-battery-below", "10"} << "battery"
                                 << "10";
        QTest::newRow("battery %") << QStringList{"--when-battery-below", "10%"} << "battery"
                                   << "10";
        QTest::newRow("battery 0") << QStringList{"--when-battery-below", "0"} << ""
                                   << "";
        QTest::newRow("battery 100") << QStringList{"--when-battery-below", "100"} << ""
                                     << "";
        QTest::newRow("network") << QStringList{"--when-network-quiet", "20"} << "network"
                                 << "20/300";
        QTest::newRow("network for") << QStringList{"--when-network-quiet", "20/10m"} << "network"
                                     << "20/600";
        QTest::newRow("network 0") << QStringList{"--when-network-quiet", "0/10m"} << ""
                                   << "";
        QTest::newRow("network no time") << QStringList{"--when-network-quiet", "20/"} << ""
                                         << "";
        QTest::newRow("two waits") << QStringList{"--when-idle", "--when-inactive", "5m"} << ""
                                   << "";
        QTest::newRow("two event waits") << QStringList{"--when-battery-below", "5", "--when-inactive", "5m"} << ""
                                         << "";
    }
    void waitOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, wait);
        QFETCH(QString, value);
        BerlinClock berlin;
        const ParsedSchedule parsed =
            parseScheduleArguments(words(QStringList{"--in", "1h"} + arguments + QStringList{"hibernate"}), kNow);
        if (wait.isEmpty()) {
            QVERIFY(!parsed.arguments);
            QVERIFY(!parsed.error.empty());
            return;
        }
        QVERIFY2(parsed.arguments, parsed.error.c_str());
        const ScheduleArguments& a = *parsed.arguments;
        QCOMPARE(QString::fromStdString(a.wait), wait);
        QString got;
        if (wait == u"inactive")
            got = QString::number(a.inactive);
        else if (wait == u"process")
            got = QString::fromStdString(a.process);
        else if (wait == u"battery")
            got = QString::number(a.battery);
        else
            got = QStringLiteral("%1/%2").arg(a.kibps).arg(a.quiet);
        QCOMPARE(got, value);
        QVERIFY(!a.whenIdle);
    }

    // The words after "--" come back from the command line as the timer
    // splits it: each one, the empty one and those with quotes, blanks and
    // line breaks included.
    void commandWordsRoundTrip_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("plain") << QStringList{"touch", "/tmp/x"};
        QTest::newRow("shell line") << QStringList{"sh", "-c", "echo \"$0\" > /tmp/x", "a b"};
        QTest::newRow("empty word") << QStringList{"sh", "-c", "echo \"[$1]\" > /tmp/x", "zero", ""};
        QTest::newRow("empty word first") << QStringList{"", "x"};
        QTest::newRow("quotes and backslashes") << QStringList{"printf", "it's", "dq\"x", "back\\slash", "$HOME`id`"};
        QTest::newRow("line break and tab") << QStringList{"printf", "one\ntwo", "a\tb"};
        QTest::newRow("unicode") << QStringList{"notify-send", "Grüße 😀"};
    }
    void commandWordsRoundTrip() {
        QFETCH(QStringList, command);
        const ParsedSchedule parsed = parseScheduleArguments(words(QStringList{"--in", "1m", "--"} + command), kNow);
        QVERIFY2(parsed.arguments, parsed.error.c_str());
        platform::UserText problem;
        const std::vector<std::string> split = platform::splitCommandLine(parsed.arguments->command, problem);
        QVERIFY2(problem.english().empty(), problem.english().c_str());
        QCOMPARE(split, words(command));
    }

    void statusLines() {
        BerlinClock berlin;
        QCOMPARE(statusLine("none", 0, ""), std::string("none"));
        QCOMPARE(statusLine("armed", kNow + 5, "zol shutdown"), std::string("armed 2027-01-04 12:00:05 zol shutdown"));
        QCOMPARE(statusLine("waiting", 1814436000, "sh -c 'x'"), std::string("waiting 2027-07-01 12:00:00 sh -c 'x'"));
        // One line whatever the command holds.
        QCOMPARE(statusLine("armed", kNow, "printf \"a\nb\r\""),
                 std::string("armed 2027-01-04 12:00:00 printf \"a\\nb\\r\""));
    }
};

static RegisterTest<TestTaskWords> registered;
#include "tst_taskwords.moc"

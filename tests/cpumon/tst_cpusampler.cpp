// SPDX-License-Identifier: GPL-3.0-or-later
// The load sampler over a fake /proc/stat.

#include "cpumon/cpusampler.h"
#include "platform/linux/posix/procstatcounters.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations while armed, to show that a warm refresh makes none.
static std::atomic<bool> g_countallocations{false};
static std::atomic<int> g_allocations{0};

void* operator new(std::size_t size) {
    if (g_countallocations)
        ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// user nice system idle iowait irq softirq steal guest guest_nice
const char* const statA = "cpu  100 0 100 700 100 0 0 0 50 0\n"
                          "cpu0 50 0 50 350 50 0 0 0 25 0\n"
                          "cpu1 50 0 50 350 50 0 0 0 25 0\n"
                          "intr 12345 0 0\n"
                          "ctxt 999\n";
// 1000 ticks later: 250 busy, 750 idle (of which 100 iowait) in all.
const char* const statB = "cpu  200 0 250 1350 200 0 0 0 90 0\n"
                          "cpu0 100 0 100 700 100 0 0 0 40 0\n"
                          "cpu1 100 0 150 650 100 0 0 0 50 0\n"
                          "intr 12400 0 0\n"
                          "ctxt 1999\n";

} // namespace

class TestCpuSampler : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

    void writeStat(const QByteArray& text) {
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    cpumon::CpuSampler makeSampler() {
        return cpumon::CpuSampler(std::make_unique<platform::ProcStatCounters>(m_path.toStdString()));
    }
    // read() calls of this thread so far (read, pread and the like).
    static long long threadReads() {
        QFile io(QStringLiteral("/proc/thread-self/io"));
        if (!io.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : io.readAll().split('\n'))
            if (line.startsWith("syscr: "))
                return line.mid(7).toLongLong();
        return -1;
    }
    static QString failure(const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

private slots:
    void init() {
        m_path = m_dir.filePath(QStringLiteral("stat"));
        QFile::remove(m_path);
    }

    void instancesPerProcessorAndAggregateLast() {
        writeStat(statA);
        cpumon::CpuSampler sampler = makeSampler();
        QCOMPARE(sampler.cpuInstanceCount(), 3);
        // A processor numbered past the others widens the count to its number.
        writeStat("cpu  1 1 1 1\ncpu0 1 1 1 1\ncpu3 1 1 1 1\n");
        cpumon::CpuSampler gaps = makeSampler();
        QCOMPARE(gaps.cpuInstanceCount(), 5);
    }

    void loadBetweenRefreshes_data() {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("load");
        QTest::newRow("aggregate, iowait idle, guest not counted twice") << QByteArray(statB) << 2 << 0.25;
        QTest::newRow("first processor") << QByteArray(statB) << 0 << 0.2;
        QTest::newRow("second processor") << QByteArray(statB) << 1 << 0.3;
        // Idle read back below its last value (the kernel's iowait may do
        // that) gives a load over 1, passed on as it is.
        QTest::newRow("unclamped") << QByteArray("cpu  310 0 100 690 100 0 0 0 0 0\ncpu0 50 0 50 350 50 0 0 0 25 0\n"
                                                 "cpu1 50 0 50 350 50 0 0 0 25 0\n")
                                   << 2 << 1.05;
        QTest::newRow("processor taken offline keeps its counters")
            << QByteArray("cpu  200 0 250 1350 200 0 0 0 90 0\ncpu0 100 0 100 650 100 0 0 0 40 0\n") << 1 << 0.0;
        QTest::newRow("four values of an old kernel")
            << QByteArray("cpu  200 0 100 900\ncpu0 50 0 50 350\ncpu1 50 0 50 350\n") << 2 << 0.5;
    }
    void loadBetweenRefreshes() {
        QFETCH(QByteArray, second);
        QFETCH(int, index);
        QFETCH(double, load);
        writeStat(statA);
        cpumon::CpuSampler sampler = makeSampler();
        sampler.refreshCpuCounters();
        writeStat(second);
        sampler.refreshCpuCounters();
        QVERIFY2(qAbs(sampler.cpuLoadFraction(index) - load) < 1e-9,
                 qPrintable(QString::number(sampler.cpuLoadFraction(index))));
    }

    void noTimePassedReadsZero() {
        writeStat(statA);
        cpumon::CpuSampler sampler = makeSampler();
        QCOMPARE(sampler.cpuLoadFraction(2), 0.0); // the first snapshot alone
        sampler.refreshCpuCounters();
        QCOMPARE(sampler.cpuLoadFraction(2), 0.0); // the same instant twice
    }

    void indexOutOfBounds_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("count") << 3;
    }
    void indexOutOfBounds() {
        QFETCH(int, index);
        writeStat(statA);
        cpumon::CpuSampler sampler = makeSampler();
        QCOMPARE(failure([&] { sampler.cpuLoadFraction(index); }), QStringLiteral("CPU index out of bounds"));
    }

    void unreadableFile_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray()
                               << "Unable to parse the processor counters in %1: there is no \"cpu\" line";
        QTest::newRow("cut short") << QByteArray("cpu  200 0 250 1350 2")
                                   << "Unable to parse the processor counters in %1: the \"cpu\" line is cut short";
        QTest::newRow("fewer fields") << QByteArray("cpu  200 0 250\ncpu0 1 2 3 4\ncpu1 1 2 3 4\n")
                                      << "Unable to parse the processor counters in %1: the \"cpu\" line has 3 values, "
                                         "at least 4 expected";
        QTest::newRow("not numbers") << QByteArray("cpu  200 0 x 1350\n")
                                     << "Unable to parse the processor counters in %1: the \"cpu\" line holds "
                                        "something other than numbers";
        QTest::newRow("processors only") << QByteArray("cpu0 1 2 3 4\ncpu1 1 2 3 4\n")
                                         << "Unable to parse the processor counters in %1: there is no \"cpu\" line";
    }
    // A bad text raises a message naming the file and keeps the last good
    // snapshot, so the next good read measures from it. (The file changes in
    // place, as /proc/stat does: it stays open between reads.)
    void unreadableFile() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        writeStat(statA);
        cpumon::CpuSampler sampler = makeSampler();
        sampler.refreshCpuCounters();

        writeStat(text);
        QCOMPARE(failure([&] { sampler.refreshCpuCounters(); }), message.arg(m_path));
        QCOMPARE(sampler.cpuInstanceCount(), 3);

        writeStat(statB);
        sampler.refreshCpuCounters();
        QVERIFY(qAbs(sampler.cpuLoadFraction(2) - 0.25) < 1e-9);
    }

    // A file that cannot be opened or read is tried again at the next refresh.
    void unreadableAtFirstRefresh_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << false << "Unable to read the processor counters from %1: No such file or directory";
        QTest::newRow("a folder") << true << "Unable to read the processor counters from %1: Is a directory";
    }
    void unreadableAtFirstRefresh() {
        QFETCH(bool, folder);
        QFETCH(QString, message);
        if (folder)
            QVERIFY(QDir().mkdir(m_path));
        cpumon::CpuSampler sampler = makeSampler();
        QCOMPARE(failure([&] { sampler.cpuInstanceCount(); }), message.arg(m_path));
        QCOMPARE(failure([&] { sampler.refreshCpuCounters(); }), message.arg(m_path));
        if (folder)
            QVERIFY(QDir().rmdir(m_path));
        writeStat(statA);
        QCOMPARE(sampler.cpuInstanceCount(), 3);
        writeStat(statB);
        sampler.refreshCpuCounters();
        QVERIFY(qAbs(sampler.cpuLoadFraction(2) - 0.25) < 1e-9);
    }

    // Each refresh reads the file once (the reads this thread makes, less
    // those of finding that out).
    void oneReadARefresh() {
        writeStat(statA);
        cpumon::CpuSampler sampler = makeSampler();
        sampler.refreshCpuCounters();
        const long long before = threadReads();
        const long long baseline = threadReads() - before;
        const long long start = threadReads();
        for (int i = 0; i < 20; ++i)
            sampler.refreshCpuCounters();
        QCOMPARE(threadReads() - start - baseline, 20);
    }

    // The machine's own counters: one instance per processor and the total.
    void realCounters() {
        cpumon::CpuSampler sampler(platform::makeCpuCounters());
        int n = sampler.cpuInstanceCount();
        QVERIFY(n >= 2);
        // The next sample once the machine's counters for all processors
        // (the first line of the file, the last instance) have moved on.
        const auto allProcessors = [] {
            QFile stat(QStringLiteral("/proc/stat"));
            return stat.open(QIODevice::ReadOnly) ? stat.readLine() : QByteArray();
        };
        const QByteArray sampled = allProcessors();
        QVERIFY(sampled.startsWith("cpu "));
        QTRY_VERIFY(allProcessors() != sampled);
        sampler.refreshCpuCounters();
        double load = sampler.cpuLoadFraction(n - 1);
        QVERIFY2(load > -0.1 && load < 1.1, qPrintable(QString::number(load)));
    }

    // A file that fills the first buffer (8 KiB) or runs past it (many
    // processors, long interrupt lines) is read whole: its last processor
    // counts. Once the buffers are warm a refresh allocates nothing.
    void largeFileAndNoAllocationWhenWarm_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("exactly the first buffer") << 8192;
        QTest::newRow("three buffers and more") << 30000;
    }
    void largeFileAndNoAllocationWhenWarm() {
        QFETCH(int, size);
        const QByteArray head = "cpu  100 0 100 700 100 0 0 0 50 0\ncpu0 50 0 50 350 50 0 0 0 25 0\nintr";
        const QByteArray last = "\ncpu1 50 0 50 350 50 0 0 0 25 0\n";
        const QByteArray big = head + QByteArray(size - head.size() - last.size(), ' ') + last;
        QCOMPARE(big.size(), size);
        writeStat(big);
        cpumon::CpuSampler sampler = makeSampler();
        QCOMPARE(sampler.cpuInstanceCount(), 3);
        sampler.refreshCpuCounters();
        sampler.refreshCpuCounters();

        g_allocations = 0;
        g_countallocations = true;
        sampler.refreshCpuCounters();
        double load = sampler.cpuLoadFraction(2);
        g_countallocations = false;
        QCOMPARE(g_allocations.load(), 0);
        QCOMPARE(load, 0.0);
    }
};

static RegisterTest<TestCpuSampler> registered;
#include "tst_cpusampler.moc"

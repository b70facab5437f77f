// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/imagewriter.h"

#include "imagecompare.h"
#include "screenpattern.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// JPG and BMP files as written: what they decode to, and what is left when
// writing fails.
class TestImageWriter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void jpegDecodesToThePicture();
    void jpegQualityIsUsed_data();
    void jpegQualityIsUsed();
    void bmpDecodesBackExactly();
    void existingFileIsReplaced();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void fullDiskLeavesNothing();

private:
    // The file the writer made of the test picture; empty when it failed.
    QByteArray writtenFile(ScreenshotFormat format, const QString& name) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!m_writer.write(m_picture, format, path, 92) || !file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }
    // The names in the folder (hidden ones too).
    QStringList folderEntries() const {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir m_dir;
    ImageFileWriter m_writer;
    QImage m_picture = testPattern(320, 192);
};

void TestImageWriter::init() {
    for (const QString& name : folderEntries()) {
        const QString path = m_dir.filePath(name);
        QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
    }
}

void TestImageWriter::jpegDecodesToThePicture() {
    const QByteArray bytes = writtenFile(ScreenshotFormat::Jpg, "shot.jpg");
    QVERIFY(bytes.startsWith("\xff\xd8"));
    // Baseline (SOF0), not progressive (SOF2).
    QVERIFY(bytes.contains("\xff\xc0"));
    QVERIFY(!bytes.contains("\xff\xc2"));
    QImage decoded;
    QVERIFY(decoded.loadFromData(bytes, "JPG"));
    QCOMPARE(decoded.size(), m_picture.size());
    const JpegDistance d = jpegDistance(m_picture, decoded);
    QVERIFY2(d.worstBlock <= 4, qPrintable(QString::number(d.worstBlock)));
    QVERIFY2(d.mean < 4.0, qPrintable(QString::number(d.mean)));
    QCOMPARE(folderEntries(), QStringList{"shot.jpg"});
}

void TestImageWriter::jpegQualityIsUsed_data() {
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("dc");
    // libjpeg's scaling of the standard luminance table (DC value 16):
    // 200 - 2q percent above quality 50, 5000/q percent below.
    QTest::newRow("92") << 92 << 3;
    QTest::newRow("50") << 50 << 16;
    QTest::newRow("10") << 10 << 80;
    QTest::newRow("0 is 1") << 0 << 255;
}

void TestImageWriter::jpegQualityIsUsed() {
    QFETCH(int, quality);
    QFETCH(int, dc);
    const QByteArray bytes = encodeJpeg(m_picture, quality);
    const qsizetype table = bytes.indexOf("\xff\xdb");
    QVERIFY(table > 0);
    QCOMPARE(int(quint8(bytes[table + 4])) >> 4, 0); // 8-bit values
    QCOMPARE(int(quint8(bytes[table + 5])), dc);
}

void TestImageWriter::bmpDecodesBackExactly() {
    const QByteArray bytes = writtenFile(ScreenshotFormat::Bmp, "shot.bmp");
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(int(quint8(bytes[28])), 24); // bits per pixel
    QImage decoded;
    QVERIFY(decoded.loadFromData(bytes, "BMP"));
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), m_picture);
}

void TestImageWriter::existingFileIsReplaced() {
    const QString path = m_dir.filePath("shot.bmp");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QVERIFY(m_writer.write(m_picture, ScreenshotFormat::Bmp, path, 92));
    QVERIFY(QImage(path).convertToFormat(QImage::Format_RGB32) == m_picture);
    QCOMPARE(folderEntries(), QStringList{"shot.bmp"});
}

void TestImageWriter::failedWriteLeavesNothing_data() {
    QTest::addColumn<QString>("name"); // inside the test folder
    QTest::addColumn<QString>("absolute");
    QTest::newRow("separators into missing folders") << "2010/12/09.jpg"
                                                     << "";
    QTest::newRow("under a file") << "afile/x.jpg"
                                  << "";
    QTest::newRow("a NUL in the name") << QStringLiteral("ab") + QChar(0) + "cd.jpg"
                                       << "";
    QTest::newRow("name longer than the file system takes") << QString(300, u'n') + ".jpg"
                                                            << "";
    QTest::newRow("a folder of that name") << "adir"
                                           << "";
    // No write rights even for root (the tests run as root in CI).
    QTest::newRow("folder without write rights") << ""
                                                 << "/proc/zol-test-shot.jpg";
}

void TestImageWriter::failedWriteLeavesNothing() {
    QFETCH(QString, name);
    QFETCH(QString, absolute);
    QFile file(m_dir.filePath("afile"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(m_dir.path()).mkdir("adir"));
    const QStringList before = folderEntries();
    const QString path = absolute.isEmpty() ? m_dir.path() + u'/' + name : absolute;
    QVERIFY(!m_writer.write(m_picture, ScreenshotFormat::Jpg, path, 92));
    QVERIFY(!m_writer.write(m_picture, ScreenshotFormat::Bmp, path, 92));
    QCOMPARE(folderEntries(), before);
    QVERIFY(QFileInfo(m_dir.filePath("adir")).isDir());
}

void TestImageWriter::fullDiskLeavesNothing() {
    // A file size limit fails writes the way a full disk does, for root too.
    const QString path = m_dir.filePath("shot.bmp");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = m_writer.write(testPattern(1024, 768), ScreenshotFormat::Bmp, path, 92);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &before, nullptr);
    QVERIFY(!written);
    QCOMPARE(folderEntries(), QStringList{"shot.bmp"});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old picture"));
}

static RegisterTest<TestImageWriter> registered;

#include "tst_imagewriter.moc"

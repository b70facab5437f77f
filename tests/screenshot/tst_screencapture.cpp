// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/screencapture.h"
#include "screenshot/imagewriter.h"
#include "screenshot/screengrabber.h"
#include "screenshot/screenshottaker.h"

#include "fakescreenshot.h"
#include "imagecompare.h"
#include "screenpattern.h"
#include "tests/support/envoverride.h"
#include "tests/support/testrunner.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Pictures of a real X screen (Xvfb) that shows a known pattern: the
// capture, with and without shared memory, the primary monitor, and the
// JPG and BMP files the menu's "now" items write.
class TestScreenCapture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void captureIsThePicture_data();
    void captureIsThePicture();
    void primaryMonitorIsTaken();
    void savedFilesDecodeToThePicture_data();
    void savedFilesDecodeToThePicture();
    void noX11Session_data();
    void noX11Session();

private:
    std::optional<EnvOverride> m_noWayland;
    std::optional<EnvOverride> m_x11Session;
};

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 600;
} // namespace

void TestScreenCapture::initTestCase() {
    // Tests run from a Wayland desktop too: this process is in an X11 session.
    m_noWayland.emplace("WAYLAND_DISPLAY", QByteArray());
    m_x11Session.emplace("XDG_SESSION_TYPE", QByteArray("x11"));
}

void TestScreenCapture::cleanupTestCase() {
    m_x11Session.reset();
    m_noWayland.reset();
}

void TestScreenCapture::captureIsThePicture_data() {
    QTest::addColumn<bool>("sharedMemory");
    QTest::newRow("MIT-SHM") << true;
    QTest::newRow("GetImage") << false;
}

void TestScreenCapture::captureIsThePicture() {
    QFETCH(bool, sharedMemory);
    XvfbServer x(kWidth, kHeight, sharedMemory ? QStringList() : QStringList{"-extension", "MIT-SHM"});
    QVERIFY2(x.isRunning(), qPrintable(x.errorText()));
    const QImage picture = testPattern(kWidth, kHeight);
    ScreenPattern shown(x.display(), picture);
    QVERIFY(shown.isShown());
    PlatformScreenGrabber grabber(platform::makeScreenCapture());
    QCOMPARE(grabber.status(), GrabStatus::Ok);
    for (int round = 0; round < 2; ++round) { // the second on the kept connection
        const ScreenGrab grab = grabber.grab();
        QCOMPARE(grab.status, GrabStatus::Ok);
        QCOMPARE(grab.image.size(), QSize(kWidth, kHeight));
        QVERIFY(grab.image == picture);
    }
}

void TestScreenCapture::primaryMonitorIsTaken() {
    XvfbServer x(kWidth, kHeight);
    QVERIFY2(x.isRunning(), qPrintable(x.errorText()));
    const QImage picture = testPattern(kWidth, kHeight);
    ScreenPattern shown(x.display(), picture);
    QVERIFY(shown.isShown());
    // A second monitor, the primary one, on the right part of the screen
    // (as `xrandr --setmonitor` makes it).
    QVERIFY(shown.addPrimaryMonitor(QRect(320, 96, 480, 320)));

    PlatformScreenGrabber grabber(platform::makeScreenCapture());
    const ScreenGrab grab = grabber.grab();
    QCOMPARE(grab.status, GrabStatus::Ok);
    QCOMPARE(grab.image.size(), QSize(480, 320));
    QVERIFY(grab.image == picture.copy(320, 96, 480, 320));
}

void TestScreenCapture::savedFilesDecodeToThePicture_data() {
    QTest::addColumn<int>("item");
    QTest::newRow("jpg") << int(ScreenshotTaker::JpgNow);
    QTest::newRow("bmp") << int(ScreenshotTaker::BmpNow);
}

// The menu's "now" items (and the hot keys that call them) on the real
// screen and file writer.
void TestScreenCapture::savedFilesDecodeToThePicture() {
    QFETCH(int, item);
    XvfbServer x(kWidth, kHeight);
    QVERIFY2(x.isRunning(), qPrintable(x.errorText()));
    const QImage picture = testPattern(kWidth, kHeight);
    ScreenPattern shown(x.display(), picture);
    QVERIFY(shown.isShown());

    QTemporaryDir dir;
    Settings params;
    params.ss_jpgqual = 92;
    params.ss_fndatetime = QStringLiteral("\"ScreenShot-\"yyyymmdd-hhnnsszzz");
    params.ss_folder = dir.filePath("ScreenShots");
    params.ss_autosave = true;
    params.ss_pretime = 0;
    PlatformScreenGrabber grabber(platform::makeScreenCapture());
    ImageFileWriter writer;
    FakePrompts prompts;
    FakeClipboard clipboard;
    FakeTimers timers;
    ScreenshotTaker taker({params, grabber, writer, prompts, clipboard, timers,
                           [] { return QDateTime(QDate(2010, 12, 9), QTime(14, 3, 5, 123)); }});
    taker.menuItemClicked(item);
    timers.runPending();
    QCOMPARE(prompts.messages, QStringList());

    const bool jpg = item == ScreenshotTaker::JpgNow;
    const QString path =
        params.ss_folder + (jpg ? "/ScreenShot-20101209-140305123.jpg" : "/ScreenShot-20101209-140305123.bmp");
    QCOMPARE(QDir(params.ss_folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    const QImage decoded(path);
    QCOMPARE(decoded.size(), QSize(kWidth, kHeight));
    if (jpg) {
        const JpegDistance d = jpegDistance(picture, decoded);
        QVERIFY2(d.worstBlock <= 4 && d.mean < 4.0, qPrintable(QStringLiteral("%1 %2").arg(d.worstBlock).arg(d.mean)));
    } else {
        QVERIFY(decoded.convertToFormat(QImage::Format_RGB32) == picture);
    }
}

void TestScreenCapture::noX11Session_data() {
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::newRow("no DISPLAY") << QByteArray() << QByteArray();
    QTest::newRow("no server at DISPLAY") << QByteArray(":65000") << QByteArray();
    QTest::newRow("a Wayland session") << QByteArray("xvfb") << QByteArray("wayland-0");
}

void TestScreenCapture::noX11Session() {
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    XvfbServer x(320, 240); // a readable X server beside it, for the Wayland case
    QVERIFY2(x.isRunning(), qPrintable(x.errorText()));
    std::optional<EnvOverride> displayVariable;
    if (display.isEmpty())
        qunsetenv("DISPLAY");
    else if (display != "xvfb")
        displayVariable.emplace("DISPLAY", display);
    EnvOverride waylandVariable("WAYLAND_DISPLAY", wayland);
    PlatformScreenGrabber grabber(platform::makeScreenCapture());
    QCOMPARE(grabber.status(), GrabStatus::NoX11Session);
    QCOMPARE(grabber.grab().status, GrabStatus::NoX11Session);
}

static RegisterTest<TestScreenCapture> registered(TestRun::WhenNamed);

#include "tst_screencapture.moc"

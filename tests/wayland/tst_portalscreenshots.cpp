// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots in a Wayland session: the desktop portal's Screenshot request
// as the screenshots send it, its answer saved by the same code as on X11,
// and the answers that go wrong.

#include "portalrig.h"

#include "core/qtintervaltimer.h"
#include "core/settings.h"
#include "screenshot/imagewriter.h"
#include "screenshot/portalscreengrabber.h"
#include "screenshot/qtservices.h"
#include "screenshot/screenshottaker.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <systemd/sd-bus.h>

namespace {

struct Prompts : ScreenshotPrompts {
    QStringList messages;
    std::optional<QString> askSavePath(const QString&, const QString&, const QString&) override { return {}; }
    void showMessage(const QString& text) override { messages.append(text); }
    void showError(const QString& text) override { messages.append(text); }
};

struct Clipboard : ScreenshotClipboard {
    std::vector<QImage> images;
    void setImage(const QImage& image) override { images.push_back(image); }
};

constexpr int kAnswerTimeoutMs = 700;

// The grabber's answer timer as the program has it, and whether it runs.
struct WatchedTimer : IntervalTimer {
    explicit WatchedTimer(std::function<void()> onTimeout) : timer(std::move(onTimeout)) {}
    void setInterval(int ms) override { timer.setInterval(ms); }
    void start() override {
        running = true;
        timer.start();
    }
    void stop() override {
        running = false;
        timer.stop();
    }
    QtIntervalTimer timer;
    bool running = false;
};

// The screenshots of the tray program on a portal of the rig.
struct Shots {
    explicit Shots(PortalRig& rig, const QString& folder)
        : grabber(rig.session.get(), kAnswerTimeoutMs, [this](std::function<void()> onTimeout) {
              auto timer = std::make_unique<WatchedTimer>(std::move(onTimeout));
              answerTimer = timer.get();
              return timer;
          }) {
        params.ss_folder = folder;
        params.ss_autosave = true;
        params.ss_fndatetime = QStringLiteral("'shot'zzz");
        params.ss_jpgqual = 90;
        taker = std::make_unique<ScreenshotTaker>(ScreenshotTaker::Services{
            params, grabber, writer, prompts, clipboard, timers, [] { return QDateTime::currentDateTime(); }});
    }
    QStringList pictures() const { return QDir(params.ss_folder).entryList({"shot*"}, QDir::Files, QDir::Name); }

    Settings params;
    WatchedTimer* answerTimer = nullptr; // the grabber's; set while it is made
    PortalScreenGrabber grabber;
    ImageFileWriter writer;
    Prompts prompts;
    Clipboard clipboard;
    QtScreenshotTimers timers;
    std::unique_ptr<ScreenshotTaker> taker;
};

} // namespace

class TestPortalScreenshots : public QObject {
    Q_OBJECT
private slots:
    void init();
    void savesThePortalsPicture_data();
    void savesThePortalsPicture();
    void badAnswers_data();
    void badAnswers();
    void vanishedPortal();
    void answerFromAnotherSenderIsIgnored();
    void noPortal();

private:
    // A picture of 320 x 200 in the rig's folder, as the portal's source.
    QString source();
    QTemporaryDir m_dir;
};

void TestPortalScreenshots::init() {
    QVERIFY(m_dir.isValid());
}

QString TestPortalScreenshots::source() {
    const QString path = m_dir.filePath("portal-source.png");
    if (!QFileInfo::exists(path)) {
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(QColor(20, 120, 220));
        picture.save(path);
    }
    return path;
}

void TestPortalScreenshots::savesThePortalsPicture_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("file"); // the picture's format as its reader names it; empty: the clipboard
    QTest::newRow("JPG now") << int(ScreenshotTaker::JpgNow) << "jpeg";
    QTest::newRow("BMP now") << int(ScreenshotTaker::BmpNow) << "bmp";
    QTest::newRow("clipboard now") << int(ScreenshotTaker::ClipboardNow) << "";
}

void TestPortalScreenshots::savesThePortalsPicture() {
    QFETCH(int, item);
    QFETCH(QString, file);
    PortalRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.bus.errorText()));
    QTemporaryDir folder;
    Shots shots(rig, folder.path());
    QCOMPARE(rig.control("SetScreenshotAnswer", QStringLiteral("(0, '%1')").arg(source())), QStringLiteral("()"));

    shots.taker->menuItemClicked(item);
    if (file.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(shots.clipboard.images.size(), size_t(1), 5000);
        QCOMPARE(shots.clipboard.images.front().size(), QSize(320, 200));
        QCOMPARE(shots.clipboard.images.front().pixel(5, 5), QColor(20, 120, 220).rgb());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(shots.pictures().size(), 1, 5000);
        QImageReader reader(folder.filePath(shots.pictures().front()));
        QCOMPARE(QString::fromLatin1(reader.format()), file);
        QCOMPARE(reader.size(), QSize(320, 200));
        QVERIFY(shots.pictures().front().endsWith(file == "bmp" ? ".bmp" : ".jpg"));
    }
    QCOMPARE(shots.prompts.messages, QStringList());
    // The portal's own file is gone.
    QVERIFY(!QFileInfo::exists(source() + ".1.png"));
    // Asked once, without the portal's dialog, under a token of this program.
    const QStringList calls = rig.portalCalls();
    QCOMPARE(calls.size(), 1);
    QVERIFY2(calls.front().startsWith(R"(Screenshot ["", {)"), qPrintable(calls.front()));
    QVERIFY2(calls.front().contains(R"("interactive": false)"), qPrintable(calls.front()));
    QVERIFY2(PortalRig::token(calls.front()).startsWith("zol"), qPrintable(calls.front()));
}

void TestPortalScreenshots::badAnswers_data() {
    QTest::addColumn<int>("response");
    QTest::addColumn<QString>("uri"); // "source": a copy of the test's picture
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << 2 << "" << PortalScreenGrabber::kRefusedText;
    QTest::newRow("cancelled") << 1 << ""
                               << "";
    QTest::newRow("no answer") << -1 << "" << PortalScreenGrabber::kLateText;
    QTest::newRow("remote uri") << 0 << "https://example.invalid/shot.png" << PortalScreenGrabber::kUnreadableText;
    QTest::newRow("missing file") << 0 << "file:///nonexistent/shot.png" << PortalScreenGrabber::kUnreadableText;
    QTest::newRow("not a picture") << 0 << "notapicture" << PortalScreenGrabber::kUnreadableText;
}

// Each goes wrong in its own way, says so (nothing for a cancel), saves
// nothing, and the next picture is taken as usual.
void TestPortalScreenshots::badAnswers() {
    QFETCH(int, response);
    QFETCH(QString, uri);
    QFETCH(QString, message);
    PortalRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.bus.errorText()));
    QTemporaryDir folder;
    Shots shots(rig, folder.path());
    QString answer = uri;
    if (uri == "notapicture") {
        answer = m_dir.filePath("text.png");
        QFile text(answer);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture\n");
    }
    QCOMPARE(rig.control("SetScreenshotAnswer", QStringLiteral("(%1, '%2')").arg(response).arg(answer)),
             QStringLiteral("()"));

    shots.taker->saveScreenshot(ScreenshotFormat::Jpg);
    if (message.isEmpty()) {
        QTRY_COMPARE(rig.portalCalls().size(), 1);
        QTRY_VERIFY(!shots.answerTimer->running); // the cancel's answer has come
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(shots.prompts.messages, QStringList{message}, 5000);
    }
    QCOMPARE(shots.prompts.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(shots.pictures(), QStringList());
    if (response < 0) // closed: the portal ends its dialogs
        QTRY_COMPARE(rig.bus.calls("portal", rig.requestPath(PortalRig::token(rig.portalCalls().front()))),
                     QStringList{"Close []"});
    if (uri == "notapicture")
        QVERIFY(!QFileInfo::exists(answer + ".1.png")); // the portal's file goes even when unreadable

    QCOMPARE(rig.control("SetScreenshotAnswer", QStringLiteral("(0, '%1')").arg(source())), QStringLiteral("()"));
    shots.taker->saveScreenshot(ScreenshotFormat::Jpg);
    QTRY_COMPARE_WITH_TIMEOUT(shots.pictures().size(), 1, 5000);
}

void TestPortalScreenshots::vanishedPortal() {
    PortalRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.bus.errorText()));
    QTemporaryDir folder;
    Shots shots(rig, folder.path());
    QCOMPARE(rig.control("SetScreenshotAnswer", "(-1, '')"), QStringLiteral("()"));
    shots.taker->saveScreenshot(ScreenshotFormat::Bmp);
    QTRY_COMPARE(rig.portalCalls().size(), 1);
    QVERIFY(rig.bus.stopMock("portal"));
    QTRY_COMPARE(shots.prompts.messages, QStringList{PortalScreenGrabber::kVanishedText});
    // The time-out is off: it brings no second message.
    QVERIFY(!shots.answerTimer->running);

    QVERIFY(rig.bus.startMock("portal"));
    QCOMPARE(rig.control("SetScreenshotAnswer", QStringLiteral("(0, '%1')").arg(source())), QStringLiteral("()"));
    shots.taker->saveScreenshot(ScreenshotFormat::Bmp);
    QTRY_COMPARE_WITH_TIMEOUT(shots.pictures().size(), 1, 5000);
}

// A Response on the request's path from anyone but the portal is no answer:
// its file is neither read nor removed.
void TestPortalScreenshots::answerFromAnotherSenderIsIgnored() {
    PortalRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.bus.errorText()));
    QTemporaryDir folder;
    Shots shots(rig, folder.path());
    QCOMPARE(rig.control("SetScreenshotAnswer", "(-1, '')"), QStringLiteral("()"));
    shots.taker->saveScreenshot(ScreenshotFormat::Jpg);
    QTRY_COMPARE(rig.portalCalls().size(), 1);

    const QString path = rig.requestPath(PortalRig::token(rig.portalCalls().front()));
    const QString bait = m_dir.filePath("bait.png");
    QVERIFY(QFile::copy(source(), bait));
    auto intruder = platform::DBusConnection::openSession();
    QVERIFY(intruder->get());
    const QByteArray uri = QUrl::fromLocalFile(bait).toEncoded();
    QVERIFY(sd_bus_emit_signal(intruder->get(), path.toUtf8().constData(), "org.freedesktop.portal.Request", "Response",
                               "ua{sv}", 0u, 1, "uri", "s", uri.constData()) >= 0);
    sd_bus_flush(intruder->get());

    QTRY_COMPARE_WITH_TIMEOUT(shots.prompts.messages, QStringList{PortalScreenGrabber::kLateText}, 5000);
    QCOMPARE(shots.pictures(), QStringList());
    QVERIFY(QFileInfo::exists(bait));
}

void TestPortalScreenshots::noPortal() {
    PortalRig rig(QStringList{"notification_daemon"});
    QVERIFY2(rig.ready(), qPrintable(rig.bus.errorText()));
    QTemporaryDir folder;
    Shots shots(rig, folder.path());
    shots.taker->saveScreenshot(ScreenshotFormat::Jpg);
    shots.taker->menuItemClicked(ScreenshotTaker::ClipboardNow);
    QCOMPARE(shots.prompts.messages, (QStringList{ScreenshotTaker::kNoPortalText, ScreenshotTaker::kNoPortalText}));
    QCOMPARE(shots.pictures(), QStringList());
}

static RegisterTest<TestPortalScreenshots> registered;
#include "tst_portalscreenshots.moc"

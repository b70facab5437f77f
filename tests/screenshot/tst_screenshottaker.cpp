// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/screenshottaker.h"

#include "fakescreenshot.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <memory>

// The "Screenshot menu" and the timer runs against a fake screen, writer,
// user, clipboard and timers.
class TestScreenshotTaker : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void autosaveNamesTheFileByTheMask();
    void dialogIsAskedAndItsExtensionReplaced();
    void extensionRule_data();
    void extensionRule();
    void cancelledDialogTakesNothing();
    void pictureWaitsForThePreCaptureTime_data();
    void pictureWaitsForThePreCaptureTime();
    void emptyFolderIsAnError();
    void emptyMaskNamesTheFileByItsExtension();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void noX11SessionIsOneMessage_data();
    void noX11SessionIsOneMessage();
    void clipboardNowWaitsASecond();
    void pendingPictureOutlivedIsDropped();

    void timerRunTakesItsCount_data();
    void timerRunTakesItsCount();
    void timerIntervalIsKeptInRange_data();
    void timerIntervalIsKeptInRange();
    void stopTimerEndsTheRun();
    void newRunReplacesTheRunning();
    void emptyFolderRunGoesOnWithoutCounting();
    void failedWritesDoNotEndTheRun();
    void tickWhileItsDialogIsOpenIsLetPass();
    void noX11SessionEndsTheRun();

private:
    ScreenshotTaker& taker() { return *m_taker; }
    void makeTaker();

    std::unique_ptr<QTemporaryDir> m_dir;
    Settings m_params;
    FakeGrabber m_grabber;
    RecordingWriter m_writer;
    FakePrompts m_prompts;
    FakeClipboard m_clipboard;
    FakeTimers m_timers;
    std::unique_ptr<ScreenshotTaker> m_taker;
    std::vector<bool> m_stopItem; // what "Stop timer" was told
};

namespace {
const QDateTime kNow(QDate(2010, 12, 9), QTime(14, 3, 5, 123));
const QString kDefaultName = QStringLiteral("ScreenShot-20101209-140305123");
} // namespace

void TestScreenshotTaker::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_params = Settings();
    m_params.ss_jpgqual = 92;
    m_params.ss_timer = 5;
    m_params.ss_timercount = 0;
    m_params.ss_fndatetime = QStringLiteral("\"ScreenShot-\"yyyymmdd-hhnnsszzz");
    m_params.ss_folder = m_dir->filePath(QStringLiteral("ScreenShots"));
    m_params.ss_autosave = true;
    m_params.ss_pretime = 1000;
    m_grabber = FakeGrabber();
    m_writer = RecordingWriter();
    m_prompts = FakePrompts();
    m_clipboard = FakeClipboard();
    m_timers = FakeTimers();
    m_stopItem.clear();
    makeTaker();
}

void TestScreenshotTaker::makeTaker() {
    m_taker = std::make_unique<ScreenshotTaker>(ScreenshotTaker::Services{
        m_params, m_grabber, m_writer, m_prompts, m_clipboard, m_timers, [] { return kNow; }, QLocale("en_US")});
    m_taker->timerRunningChanged = [this](bool enabled) { m_stopItem.push_back(enabled); };
}

void TestScreenshotTaker::cleanup() {
    m_taker.reset();
    m_dir.reset();
}

void TestScreenshotTaker::autosaveNamesTheFileByTheMask() {
    taker().menuItemClicked(ScreenshotTaker::JpgNow);
    QVERIFY(QDir(m_params.ss_folder).exists()); // made with its missing parents
    QVERIFY(m_prompts.questions.empty());
    QCOMPARE(m_grabber.grabs, 0);
    m_timers.runPending();
    QCOMPARE(m_grabber.grabs, 1);
    QCOMPARE(m_writer.writes.size(), 1u);
    QCOMPARE(m_writer.writes[0].path, m_params.ss_folder + u'/' + kDefaultName + ".jpg");
    QCOMPARE(m_writer.writes[0].format, ScreenshotFormat::Jpg);
    QCOMPARE(m_writer.writes[0].quality, 92);

    m_params.ss_folder += u'/';
    taker().menuItemClicked(ScreenshotTaker::BmpNow);
    m_timers.runPending();
    QCOMPARE(m_writer.writes[1].path, m_params.ss_folder + kDefaultName + ".bmp");
    QCOMPARE(m_writer.writes[1].format, ScreenshotFormat::Bmp);
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestScreenshotTaker::dialogIsAskedAndItsExtensionReplaced() {
    m_params.ss_autosave = false;
    m_prompts.answer = QStringLiteral("/elsewhere/holiday.png");
    taker().menuItemClicked(ScreenshotTaker::BmpNow);
    QCOMPARE(m_prompts.questions.size(), 1u);
    QCOMPARE(m_prompts.questions[0].folder, m_params.ss_folder);
    QCOMPARE(m_prompts.questions[0].fileName, kDefaultName + ".bmp");
    QCOMPARE(m_prompts.questions[0].suffix, QStringLiteral("bmp"));
    m_timers.runPending();
    QCOMPARE(m_writer.writes.size(), 1u);
    QCOMPARE(m_writer.writes[0].path, QStringLiteral("/elsewhere/holiday.bmp"));
}

void TestScreenshotTaker::extensionRule_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("bmp");
    QTest::addColumn<QString>("expected");
    QTest::newRow("other extension") << "/p/shot.png" << false << "/p/shot.jpg";
    QTest::newRow("none") << "/p/shot" << false << "/p/shot.jpg";
    QTest::newRow("upper case") << "/p/shot.JPG" << false << "/p/shot.jpg";
    QTest::newRow("last one only") << "/p/a.b.c" << true << "/p/a.b.bmp";
    QTest::newRow("dot in a folder name") << "/p/d.ir/file" << true << "/p/d.ir/file.bmp";
    QTest::newRow("name is the extension") << "/p/.jpg" << true << "/p/.bmp";
}

void TestScreenshotTaker::extensionRule() {
    QFETCH(QString, path);
    QFETCH(bool, bmp);
    QFETCH(QString, expected);
    QCOMPARE(ScreenshotTaker::withExtension(path, bmp ? ScreenshotFormat::Bmp : ScreenshotFormat::Jpg), expected);
}

void TestScreenshotTaker::cancelledDialogTakesNothing() {
    m_params.ss_autosave = false;
    taker().menuItemClicked(ScreenshotTaker::JpgNow);
    QCOMPARE(m_prompts.questions.size(), 1u);
    QVERIFY(m_timers.pending.empty());
    QCOMPARE(m_grabber.grabs, 0);
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestScreenshotTaker::pictureWaitsForThePreCaptureTime_data() {
    QTest::addColumn<int>("pretime");
    QTest::addColumn<int>("delay");
    QTest::newRow("default") << 1000 << 1000;
    QTest::newRow("short") << 250 << 250;
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("negative") << -5 << 0;
}

void TestScreenshotTaker::pictureWaitsForThePreCaptureTime() {
    QFETCH(int, pretime);
    QFETCH(int, delay);
    m_params.ss_pretime = pretime;
    taker().saveScreenshot(ScreenshotFormat::Jpg);
    QCOMPARE(m_timers.delays, std::vector<int>{delay});
    QCOMPARE(m_grabber.grabs, 0);
    m_timers.runPending();
    QCOMPARE(m_grabber.grabs, 1);
}

void TestScreenshotTaker::emptyFolderIsAnError() {
    m_params.ss_folder.clear();
    m_params.ss_autosave = false;
    taker().menuItemClicked(ScreenshotTaker::JpgNow);
    QCOMPARE(m_prompts.errors, QStringList{"Unable to create directory"});
    QVERIFY(m_prompts.questions.empty());
    QVERIFY(m_timers.pending.empty());
    QCOMPARE(m_grabber.grabs, 0);
}

void TestScreenshotTaker::emptyMaskNamesTheFileByItsExtension() {
    m_params.ss_fndatetime.clear();
    taker().menuItemClicked(ScreenshotTaker::BmpNow);
    m_timers.runPending();
    QCOMPARE(m_writer.writes.size(), 1u);
    QCOMPARE(m_writer.writes[0].path, m_params.ss_folder + "/.bmp");
}

void TestScreenshotTaker::failedWriteIsReported_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("message");
    QTest::newRow("jpg") << int(ScreenshotTaker::JpgNow) << "Error saving JPG screenshot, check filename mask.";
    QTest::newRow("bmp") << int(ScreenshotTaker::BmpNow) << "Error saving BMP screenshot, check filename mask.";
}

void TestScreenshotTaker::failedWriteIsReported() {
    QFETCH(int, item);
    QFETCH(QString, message);
    m_writer.succeed = false;
    taker().menuItemClicked(item);
    m_timers.runPending();
    QCOMPARE(m_prompts.messages, QStringList{message});
}

void TestScreenshotTaker::noX11SessionIsOneMessage_data() {
    QTest::addColumn<int>("item");
    QTest::newRow("clipboard") << int(ScreenshotTaker::ClipboardNow);
    QTest::newRow("jpg") << int(ScreenshotTaker::JpgNow);
    QTest::newRow("bmp") << int(ScreenshotTaker::BmpNow);
}

void TestScreenshotTaker::noX11SessionIsOneMessage() {
    QFETCH(int, item);
    m_params.ss_autosave = false;
    m_grabber.answer = GrabStatus::NoX11Session;
    taker().menuItemClicked(item);
    m_timers.runPending();
    QCOMPARE(m_prompts.messages, QStringList{ScreenshotTaker::kNoX11Text});
    QVERIFY(m_prompts.questions.empty());
    QVERIFY(m_writer.writes.empty());
    QVERIFY(m_clipboard.images.empty());
}

void TestScreenshotTaker::clipboardNowWaitsASecond() {
    taker().menuItemClicked(ScreenshotTaker::ClipboardNow);
    QCOMPARE(m_timers.delays, std::vector<int>{1000});
    QVERIFY(m_clipboard.images.empty());
    m_timers.runPending();
    QCOMPARE(m_clipboard.images.size(), 1u);
    QCOMPARE(m_clipboard.images[0], m_grabber.picture);
    QVERIFY(m_writer.writes.empty());
}

void TestScreenshotTaker::pendingPictureOutlivedIsDropped() {
    taker().menuItemClicked(ScreenshotTaker::JpgNow);
    taker().menuItemClicked(ScreenshotTaker::ClipboardNow);
    m_taker.reset();
    m_timers.runPending();
    QCOMPARE(m_grabber.grabs, 0);
}

void TestScreenshotTaker::timerRunTakesItsCount_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pictures");
    QTest::newRow("jpg 3") << int(ScreenshotTaker::JpgByTimer) << 3 << 3;
    QTest::newRow("bmp 2") << int(ScreenshotTaker::BmpByTimer) << 2 << 2;
    QTest::newRow("jpg 0: one") << int(ScreenshotTaker::JpgByTimer) << 0 << 1;
    QTest::newRow("bmp -4: one") << int(ScreenshotTaker::BmpByTimer) << -4 << 1;
    QTest::newRow("clipboard: always one") << int(ScreenshotTaker::ClipboardByTimer) << 5 << 1;
}

void TestScreenshotTaker::timerRunTakesItsCount() {
    QFETCH(int, item);
    QFETCH(int, count);
    QFETCH(int, pictures);
    m_params.ss_timercount = count;
    taker().menuItemClicked(item);
    QVERIFY(taker().timerRunning());
    QCOMPARE(m_timers.interval, 5000);
    QCOMPARE(m_stopItem, std::vector<bool>{true});
    // The first picture one interval after the start, not at once.
    QCOMPARE(m_grabber.grabs, 0);
    QVERIFY(m_timers.pending.empty());
    for (int tick = 1; tick <= pictures + 2; ++tick) {
        m_timers.fireTick();
        m_timers.runPending();
        QCOMPARE(m_grabber.grabs, std::min(tick, pictures));
        QCOMPARE(taker().timerRunning(), tick < pictures);
    }
    QCOMPARE(m_stopItem, (std::vector<bool>{true, false}));
    if (item == ScreenshotTaker::ClipboardByTimer) {
        // No clipboard wait inside a run.
        QCOMPARE(m_timers.delays, std::vector<int>{});
        QCOMPARE(m_clipboard.images.size(), 1u);
    } else {
        QCOMPARE(int(m_writer.writes.size()), pictures);
        QCOMPARE(m_timers.delays, std::vector<int>(size_t(pictures), 1000));
    }
}

void TestScreenshotTaker::timerIntervalIsKeptInRange_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("interval");
    QTest::newRow("1 s") << 1 << 1000;
    QTest::newRow("0 s: a second") << 0 << 1000;
    QTest::newRow("beyond a millisecond count") << 99999999 << INT_MAX / 1000 * 1000;
}

void TestScreenshotTaker::timerIntervalIsKeptInRange() {
    QFETCH(int, seconds);
    QFETCH(int, interval);
    m_params.ss_timer = seconds;
    taker().menuItemClicked(ScreenshotTaker::JpgByTimer);
    QCOMPARE(m_timers.interval, interval);
}

void TestScreenshotTaker::stopTimerEndsTheRun() {
    m_params.ss_timercount = 5;
    taker().menuItemClicked(ScreenshotTaker::JpgByTimer);
    m_timers.fireTick();
    taker().menuItemClicked(ScreenshotTaker::StopTimer);
    QVERIFY(!taker().timerRunning());
    QVERIFY(!m_timers.running());
    QCOMPARE(m_stopItem, (std::vector<bool>{true, false}));
    m_timers.fireTick();
    m_timers.runPending();
    QCOMPARE(m_grabber.grabs, 1);
}

void TestScreenshotTaker::newRunReplacesTheRunning() {
    m_params.ss_timercount = 3;
    taker().menuItemClicked(ScreenshotTaker::JpgByTimer);
    m_timers.fireTick();
    m_timers.fireTick();
    taker().menuItemClicked(ScreenshotTaker::BmpByTimer);
    QCOMPARE(taker().shotsLeft(), 3);
    for (int i = 0; i < 3; ++i)
        m_timers.fireTick();
    m_timers.runPending();
    QVERIFY(!taker().timerRunning());
    QCOMPARE(m_writer.writes.size(), 5u);
    QCOMPARE(m_writer.writes[1].format, ScreenshotFormat::Jpg);
    QCOMPARE(m_writer.writes[2].format, ScreenshotFormat::Bmp);
    QCOMPARE(m_writer.writes[4].format, ScreenshotFormat::Bmp);
    QCOMPARE(m_stopItem, (std::vector<bool>{true, false}));
}

void TestScreenshotTaker::emptyFolderRunGoesOnWithoutCounting() {
    m_params.ss_folder.clear();
    m_params.ss_timercount = 2;
    taker().menuItemClicked(ScreenshotTaker::JpgByTimer);
    for (int i = 0; i < 4; ++i)
        m_timers.fireTick();
    QCOMPARE(m_prompts.errors.size(), 4);
    QCOMPARE(taker().shotsLeft(), 2);
    QVERIFY(taker().timerRunning());
    QCOMPARE(m_grabber.grabs, 0);
}

void TestScreenshotTaker::failedWritesDoNotEndTheRun() {
    m_writer.succeed = false;
    m_params.ss_timercount = 3;
    taker().menuItemClicked(ScreenshotTaker::BmpByTimer);
    m_timers.fireTick();
    m_timers.runPending();
    QVERIFY(taker().timerRunning());
    m_timers.fireTick();
    m_timers.fireTick();
    m_timers.runPending();
    QCOMPARE(m_prompts.messages.size(), 3);
    QCOMPARE(m_writer.writes.size(), 3u);
    QVERIFY(!taker().timerRunning());
}

void TestScreenshotTaker::tickWhileItsDialogIsOpenIsLetPass() {
    m_params.ss_autosave = false;
    m_params.ss_timercount = 3;
    m_prompts.answer = m_dir->filePath(QStringLiteral("one"));
    // Two ticks fall due while the dialog waits for the user.
    m_prompts.whileAsking = [this] {
        m_prompts.whileAsking = nullptr;
        m_timers.fireTick();
        m_timers.fireTick();
    };
    taker().menuItemClicked(ScreenshotTaker::JpgByTimer);
    m_timers.fireTick();
    QCOMPARE(m_prompts.questions.size(), 1u);
    QCOMPARE(taker().shotsLeft(), 2);
    m_timers.runPending();
    QCOMPARE(m_writer.writes.size(), 1u);
    m_timers.fireTick();
    QCOMPARE(m_prompts.questions.size(), 2u);
}

void TestScreenshotTaker::noX11SessionEndsTheRun() {
    m_grabber.answer = GrabStatus::NoX11Session;
    m_params.ss_timercount = 4;
    taker().menuItemClicked(ScreenshotTaker::JpgByTimer);
    m_timers.fireTick();
    QVERIFY(!taker().timerRunning());
    QCOMPARE(m_prompts.messages, QStringList{ScreenshotTaker::kNoX11Text});
}

static RegisterTest<TestScreenshotTaker> registered;

#include "tst_screenshottaker.moc"

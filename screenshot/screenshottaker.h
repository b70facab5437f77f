// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/settings.h"
#include "screenshot/imagewriter.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ScreenGrabber;

// What the screenshots ask of the user; the main window answers, tests fake it.
class ScreenshotPrompts {
public:
    virtual ~ScreenshotPrompts() = default;
    // The save dialog (savescreenshotdialog): title "Save screenshot file",
    // opened in `folder` with `fileName` filled in; nothing when cancelled.
    virtual std::optional<QString> askSavePath(const QString& folder, const QString& fileName,
                                               const QString& defaultSuffix) = 0;
    // A plain message box with OK.
    virtual void showMessage(const QString& text) = 0;
    // The program's error box.
    virtual void showError(const QString& text) = 0;
};

class ScreenshotClipboard {
public:
    virtual ~ScreenshotClipboard() = default;
    // The picture on the clipboard, offered from this program while it runs.
    virtual void setImage(const QImage& image) = 0;
};

// The timers of the screenshots, on the event loop.
class ScreenshotTimers {
public:
    virtual ~ScreenshotTimers() = default;
    // The repeating screenshottimer: `tick` every `intervalMs` from now on
    // until stopped; a new start replaces the one before.
    virtual void startRepeating(int intervalMs, std::function<void()> tick) = 0;
    virtual void stopRepeating() = 0;
    // `action` once, `delayMs` from now; the program goes on meanwhile.
    virtual void later(int delayMs, std::function<void()> action) = 0;
};

// The main window's screenshots: the "Screenshot menu" handlers, the
// screenshot timer runs and savescreenshot.
class ScreenshotTaker {
public:
    struct Services {
        const Settings& params;
        ScreenGrabber& grabber;
        ImageWriter& writer;
        ScreenshotPrompts& prompts;
        ScreenshotClipboard& clipboard;
        ScreenshotTimers& timers;
        std::function<QDateTime()> now;
        QLocale locale = QLocale::system();
    };
    // The items of the "Screenshot menu" (Screenshotmenu2), in menu order.
    enum MenuItem {
        ClipboardNow,     // "Save screenshot to clipboard now (PrintScreen)" (SavescreenshottoclipboardnowPrintScreen1)
        JpgNow,           // "Save JPG screenshot now" (SaveJPGscreenshotnow1)
        BmpNow,           // "Save BMP screenshot now" (SaveBMPscreenshotnow1)
        ClipboardByTimer, // "Save screenshot to clipboard using timer" (Savescreenshottoclipboardusingtimer1)
        JpgByTimer,       // "Save JPG screenshot(s) using timer" (SaveJPGscreenshotsusingtimer1)
        BmpByTimer,       // "Save BMP screenshot(s) using timer" (SaveBMPscreenshotsusingtimer1)
        StopTimer,        // "Stop timer" (Stoptimer1)
    };
    // What a tick of a timer run takes (screenshotmode).
    enum class Mode { Clipboard, Jpg, Bmp };

    static constexpr int kClipboardWaitMs = 1000;

    explicit ScreenshotTaker(const Services& services);

    void menuItemClicked(int item);

    // One JPG or BMP picture, named by the mask, saved as the "now" items of
    // the menu do (savescreenshot); the hot keys "zol jpgscreenshot" and
    // "zol bmpscreenshot" call it too. The picture is taken ss_pretime
    // later, the program answering meanwhile.
    void saveScreenshot(ScreenshotFormat format);
    // After the clipboard wait, the screen onto the clipboard.
    void copyToClipboardLater();
    // A timer run: its first picture one ss_timer interval from now. A run
    // that was going is replaced.
    void startTimerRun(Mode mode);
    void stopTimerRun();

    bool timerRunning() const { return m_running; }
    int shotsLeft() const { return m_shotsLeft; }
    // Told when "Stop timer" becomes enabled (a run starts) or disabled.
    std::function<void(bool)> timerRunningChanged;

    // The path the save step writes: its extension replaced by (or added as)
    // ".jpg" or ".bmp".
    static QString withExtension(const QString& path, ScreenshotFormat format);
    static const QString kNoX11Text;
    static const QString kNoPortalText;

private:
    enum class SaveStart {
        Asked,    // on its way, or the dialog was cancelled
        NoFolder, // ss_folder is empty: the error was shown
        NoScreen, // no X11 screen: the message was shown
    };
    SaveStart beginSave(ScreenshotFormat format);
    void timerTick(); // screenshottimerTimer
    void takeAndSave(ScreenshotFormat format, const QString& path);
    void takeToClipboard();
    // Whether a picture can be taken; false after a message saying why not.
    bool screenThere();
    // The screen handed to `use`, now or once the desktop portal has it;
    // a failure told instead (nothing for a cancel).
    void grabThen(std::function<void(const QImage&)> use);
    void tell(const QString& text);
    void setRunning(bool running);

    Services m_services;
    bool m_running = false;        // screenshottimer enabled, "Stop timer" too
    Mode m_mode = Mode::Clipboard; // (screenshotmode)
    int m_shotsLeft = 0;           // (screenshotsleft)
    // A save dialog or message box of the screenshots is open.
    int m_asking = 0;
    // Pending pictures find out whether this object still exists.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

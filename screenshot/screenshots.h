// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "screenshot/screengrabber.h"
#include "screenshot/screenshottaker.h"

#include <functional>
#include <memory>

class ScreenGrabber;
class ScreenshotDialogs;
class QtScreenshotTimers;
class SystemClipboard;
namespace platform {
class DBusConnection;
}

// The tray program's screenshots: the behaviour on the real screen, files,
// clipboard, timers and dialogs.
class Screenshots {
public:
    struct Window {
        std::function<void(const QString&)> showMessage; // a plain message box
        std::function<void(const QString&)> showError;   // the program's error box
    };
    // `sessionBus`: where a Wayland session's screenshot portal is (may be null).
    Screenshots(const Settings& params, const Window& window, platform::DBusConnection* sessionBus);
    ~Screenshots();

    ScreenshotTaker& taker() { return *m_taker; }
    // A JPG or BMP picture saved as the menu's "now" items do.
    void saveScreenshot(ScreenshotFormat format) { m_taker->saveScreenshot(format); }
    // The primary screen now, as a JPG at ss_jpgqual, for a picture asked
    // from elsewhere (the remote control): only where the screen is read at
    // once (NoX11Session where a desktop portal would have to be waited for).
    GrabStatus jpegNow(QByteArray& jpeg);
    // The screen's picture handed to `done`, at once or when the desktop
    // portal has it, for a controller outside the program; nothing is saved.
    void grabThen(std::function<void(ScreenGrab)> done);

private:
    const Settings& m_params;
    std::unique_ptr<ScreenGrabber> m_grabber;
    std::unique_ptr<ImageFileWriter> m_writer;
    std::unique_ptr<ScreenshotDialogs> m_dialogs;
    std::unique_ptr<SystemClipboard> m_clipboard;
    std::unique_ptr<QtScreenshotTimers> m_timers;
    std::unique_ptr<ScreenshotTaker> m_taker;
};

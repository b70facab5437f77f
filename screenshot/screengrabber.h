// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class DBusConnection;
class ScreenCapture;
} // namespace platform

enum class GrabStatus {
    Ok,
    NoX11Session, // nothing this program may read: say that screenshots need an X11 session
    NoPortal,     // a Wayland session without the desktop's screenshot portal
    Cancelled,    // the user cancelled the portal's question: nothing to say
    Failed,
};

struct ScreenGrab {
    ScreenGrab(GrabStatus status = GrabStatus::Failed, QImage image = {}, QString problem = {})
        : status(status), image(std::move(image)), problem(std::move(problem)) {}
    GrabStatus status;
    QImage image;    // RGB32, as large as the primary monitor; null unless Ok
    QString problem; // Failed: what to tell the user, where more is known than "not read"
};

// The picture on the primary monitor, as it is now.
class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;
    // Whether a picture could be taken now (Ok), without taking it.
    virtual GrabStatus status() = 0;
    virtual ScreenGrab grab() = 0;
    // The picture handed to `done`, at once or later from the event loop
    // (a desktop portal answers when it has the picture).
    virtual void grabThen(std::function<void(ScreenGrab)> done) { done(grab()); }
    // Whether grab() has the picture at once, without waiting for anyone
    // (a desktop portal waits for its answer, and may ask the user first).
    virtual bool answersAtOnce() const { return true; }
};

// The grabber on the platform's screen capture.
class PlatformScreenGrabber : public ScreenGrabber {
public:
    explicit PlatformScreenGrabber(std::unique_ptr<platform::ScreenCapture> capture);
    ~PlatformScreenGrabber() override;
    GrabStatus status() override;
    ScreenGrab grab() override;

private:
    std::unique_ptr<platform::ScreenCapture> m_capture;
};

// The screen of this session's display: in a Wayland session the desktop
// portal on `sessionBus` (PortalScreenGrabber; none without a bus), else the
// X server of $DISPLAY.
std::unique_ptr<ScreenGrabber> makeScreenGrabber(platform::DBusConnection* sessionBus = nullptr);

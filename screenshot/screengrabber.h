#pragma once

#include <QImage>

#include <memory>

namespace platform {
class ScreenCapture;
}

enum class GrabStatus {
    Ok,
    NoX11Session, // nothing this program may read: say that screenshots need an X11 session
    Failed,
};

struct ScreenGrab {
    GrabStatus status = GrabStatus::Failed;
    QImage image; // RGB32, as large as the primary monitor; null unless Ok
};

// The picture on the primary monitor, as it is now.
class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;
    // Whether a picture could be taken now (Ok), without taking it.
    virtual GrabStatus status() = 0;
    virtual ScreenGrab grab() = 0;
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

// The screen of this session's display ($DISPLAY).
std::unique_ptr<ScreenGrabber> makeScreenGrabber();

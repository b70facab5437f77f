#include "screenshot/screengrabber.h"

#include "platform/screencapture.h"

namespace {

GrabStatus statusOf(platform::CaptureStatus status) {
    switch (status) {
    case platform::CaptureStatus::Ok: return GrabStatus::Ok;
    case platform::CaptureStatus::NoX11Session: return GrabStatus::NoX11Session;
    case platform::CaptureStatus::Failed: break;
    }
    return GrabStatus::Failed;
}

} // namespace

PlatformScreenGrabber::PlatformScreenGrabber(std::unique_ptr<platform::ScreenCapture> capture)
    : m_capture(std::move(capture)) {}

PlatformScreenGrabber::~PlatformScreenGrabber() = default;

GrabStatus PlatformScreenGrabber::status() {
    platform::ScreenArea area;
    return statusOf(m_capture->primaryArea(area));
}

ScreenGrab PlatformScreenGrabber::grab() {
    platform::ScreenArea area;
    if (const auto s = m_capture->primaryArea(area); s != platform::CaptureStatus::Ok)
        return {statusOf(s), {}};
    QImage image(area.width, area.height, QImage::Format_RGB32);
    if (image.isNull())
        return {GrabStatus::Failed, {}};
    const auto s = m_capture->capture(area, reinterpret_cast<std::uint32_t*>(image.bits()), int(image.bytesPerLine()));
    if (s != platform::CaptureStatus::Ok)
        return {statusOf(s), {}};
    return {GrabStatus::Ok, image};
}

std::unique_ptr<ScreenGrabber> makeScreenGrabber() {
    return std::make_unique<PlatformScreenGrabber>(platform::makeScreenCapture());
}

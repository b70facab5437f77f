// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/screengrabber.h"

#include "platform/screencapture.h"
#include "platform/sessiontype.h"
#include "screenshot/portalscreengrabber.h"

namespace {

GrabStatus statusOf(platform::CaptureStatus status) {
    switch (status) {
    case platform::CaptureStatus::Ok:
        return GrabStatus::Ok;
    case platform::CaptureStatus::NoX11Session:
        return GrabStatus::NoX11Session;
    case platform::CaptureStatus::Failed:
        break;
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
    std::unique_ptr<platform::CapturedPixels> pixels;
    if (const auto s = m_capture->capture(area, pixels); s != platform::CaptureStatus::Ok || !pixels)
        return {statusOf(s == platform::CaptureStatus::Ok ? platform::CaptureStatus::Failed : s), {}};
    // The picture is read where the capture left it, no copy; it goes with
    // the last QImage that shares it. The top byte of each pixel, unused in
    // RGB32, is not read by the writers.
    platform::CapturedPixels* held = pixels.release();
    const QImage image(
        reinterpret_cast<const uchar*>(held->pixels), held->width, held->height, held->stride, QImage::Format_RGB32,
        [](void* p) { delete static_cast<platform::CapturedPixels*>(p); }, held);
    return {GrabStatus::Ok, image};
}

std::unique_ptr<ScreenGrabber> makeScreenGrabber(platform::DBusConnection* sessionBus) {
    if (platform::isWaylandSession())
        return std::make_unique<PortalScreenGrabber>(sessionBus);
    return std::make_unique<PlatformScreenGrabber>(platform::makeScreenCapture());
}

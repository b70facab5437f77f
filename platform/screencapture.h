#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A rectangle of the screen in device pixels, from the top-left corner of
// the whole desktop.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum class CaptureStatus {
    Ok,
    // No screen this program may read: no X11 display, or a Wayland session
    // (whose X11 server only shows the windows of X11 programs).
    NoX11Session,
    // The display answered but refused or lost the picture.
    Failed,
};

// Reads the pixels on the user's screen.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // The primary monitor; the whole desktop where the display names none.
    virtual CaptureStatus primaryArea(ScreenArea& area) = 0;
    // The pixels of `area` into `pixels`, rows `stride` bytes apart, each
    // pixel 32 bits in native byte order: 0xffRRGGBB.
    virtual CaptureStatus capture(const ScreenArea& area, std::uint32_t* pixels, int stride) = 0;
};

// The X server named by `displayName` (empty: $DISPLAY), connected when
// first asked and kept. A Wayland session reads as NoX11Session.
std::unique_ptr<ScreenCapture> makeScreenCapture(const std::string& displayName = {});

} // namespace platform

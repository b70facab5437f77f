// SPDX-License-Identifier: GPL-3.0-or-later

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

// The pixels of a capture, valid while this object lives: rows `stride`
// bytes apart, each pixel 32 bits in native byte order, 0x??RRGGBB (the top
// byte is not used).
class CapturedPixels {
public:
    virtual ~CapturedPixels() = default;
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Reads the pixels on the user's screen.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // The primary monitor; the whole desktop where the display names none.
    virtual CaptureStatus primaryArea(ScreenArea& area) = 0;
    // The pixels of `area`; set only when Ok.
    virtual CaptureStatus capture(const ScreenArea& area, std::unique_ptr<CapturedPixels>& result) = 0;
};

// The X server named by `displayName` (empty: $DISPLAY), connected when
// first asked and kept. A Wayland session reads as NoX11Session.
std::unique_ptr<ScreenCapture> makeScreenCapture(const std::string& displayName = {});

} // namespace platform

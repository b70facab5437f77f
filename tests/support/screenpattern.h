// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>
#include <QString>

struct xcb_connection_t;

// A picture every pixel of which is known: blocks of 32 x 32 in colours
// that differ from their neighbours, so that a shifted or scaled capture
// shows, and flat enough inside that JPEG keeps them.
QImage testPattern(int width, int height);

// Shows `picture` on the X display as the root window's background, while
// this object lives (no window manager needed).
class ScreenPattern {
public:
    ScreenPattern(const QString& display, const QImage& picture);
    ~ScreenPattern();
    ScreenPattern(const ScreenPattern&) = delete;
    ScreenPattern& operator=(const ScreenPattern&) = delete;

    bool isShown() const { return m_shown; }
    // A RandR monitor at `area`, made the primary one (`xrandr --setmonitor`).
    bool addPrimaryMonitor(const QRect& area);

private:
    xcb_connection_t* m_connection = nullptr;
    bool m_shown = false;
};

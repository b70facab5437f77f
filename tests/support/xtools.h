// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The standard output of an X tool (xdotool, xprop, xwininfo ...) run on
// `display`, empty when it fails.
QString xTool(const QProcessEnvironment& display, const QString& program, const QStringList& arguments);

// Whether a client of `display` holds the keyboard grabbed, as an open menu
// does: the keys typed go to it, wherever the focus is. Asked without
// taking the grab (a grab on a window that is not mapped never succeeds,
// and the server reports another's grab first).
bool keyboardGrabbed(const QProcessEnvironment& display);

// The pixels (0xRRGGBB) of `area` of the screen as it shows, row by row,
// read from the root window; empty when they cannot be read.
//
// xwd is no camera here: for a window that lies inside another with the
// same visual and colormap (all of a Qt program's windows share one), its
// -root and -frame pictures take the pixels from the lower window, whose
// covered part the server gives as black; a box over its opener then
// shows black in them though the screen shows it drawn (scrot, GetImage
// of the root and Xvfb's own screen memory agree on that).
QList<quint32> screenPixels(const QProcessEnvironment& display, const QRect& area);

// A window manager (openbox) on a test's X server while it lives: windows
// get frames, focus and placement as on a desktop, and its key bindings
// (Alt+F4 closes) take the keys a test sends with xdotool.
//
//     WindowManager wm(x.environment());
//     QVERIFY2(wm.isRunning(), qPrintable(wm.errorText()));
class WindowManager {
public:
    explicit WindowManager(const QProcessEnvironment& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // True once it manages the screen.
    bool isRunning() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }

private:
    // Its log and session files (XDG_CACHE_HOME), not in the home folder of
    // whoever runs the tests.
    QTemporaryDir m_cache;
    QProcess m_process;
    QString m_error;
};

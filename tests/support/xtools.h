#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The standard output of an X tool (xdotool, xprop, xwininfo ...) run on
// `display`, empty when it fails.
QString xTool(const QProcessEnvironment& display, const QString& program, const QStringList& arguments);

// Whether a client of `display` holds the keyboard grabbed, as an open menu
// does: the keys typed go to it, wherever the focus is. Asked without
// taking the grab (a grab on a window that is not mapped never succeeds,
// and the server reports another's grab first).
bool keyboardGrabbed(const QProcessEnvironment& display);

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
    QProcess m_process;
    QString m_error;
};

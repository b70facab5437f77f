// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A Wayland compositor for a test: Debian's weston on its headless backend
// with the CPU renderer (so that its screen can be photographed), the
// desktop shell, a socket of its own in a private runtime folder.
//
//     WestonServer wayland;
//     QVERIFY2(wayland.isRunning(), qPrintable(wayland.errorText()));
//     program.setProcessEnvironment(wayland.environment(base));
//     QImage screen = wayland.screenshot();
//
// Weston runs as root too, as long as XDG_RUNTIME_DIR is a folder of mode
// 0700 owned by the user (here a fresh one) and the socket is named
// (--socket); no seat, logind or GPU is needed. The server ends with this
// object, and with the test process.
class WestonServer {
public:
    explicit WestonServer(int width = 1024, int height = 768);
    ~WestonServer();
    WestonServer(const WestonServer&) = delete;
    WestonServer& operator=(const WestonServer&) = delete;

    bool isRunning() const { return m_running; }
    QString errorText() const { return m_error; }
    // `base` with WAYLAND_DISPLAY, XDG_RUNTIME_DIR and XDG_SESSION_TYPE of
    // this compositor, and no DISPLAY.
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;
    // What the screen shows now (weston-screenshooter); null if it failed.
    QImage screenshot();

private:
    QTemporaryDir m_runtime;
    QString m_socket;
    QProcess m_server;
    bool m_running = false;
    QString m_error;
};

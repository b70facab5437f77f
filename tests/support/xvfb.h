// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "envoverride.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// An X server for a test: Xvfb on a free display, no TCP. Debian's Xvfb has
// no DPMS (tests/fakes/fakexserver.py stands in where DPMS matters).
//
//     XvfbServer x;
//     QVERIFY2(x.isRunning(), qPrintable(x.errorText()));
//     // DISPLAY now names it in this process; x.environment() for a QProcess.
//
// While it lives, this process's DISPLAY names it (the old value comes back
// in the destructor, which also stops the server). The server also ends
// when the test process dies.
class XvfbServer {
public:
    // `extraArguments` go to Xvfb as well ("-extension", "MIT-SHM" leaves
    // that extension out).
    explicit XvfbServer(int width = 1024, int height = 768, const QStringList& extraArguments = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    QString errorText() const { return m_error; }
    // ":<n>"
    QString display() const { return m_display; }
    // This process's environment with DISPLAY set to this server.
    QProcessEnvironment environment() const;

private:
    QProcess m_server;
    QString m_display;
    QString m_error;
    std::optional<EnvOverride> m_displayVariable;
};

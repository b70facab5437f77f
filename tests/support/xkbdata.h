// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The system's keyboard data for an X server (Xvfb -xkbdir), with the one
// change that Control+Alt+F1..F12 are ordinary keys: the default keymap
// makes them console switches, which the server swallows.
//
//     XkbWithoutConsoleKeys xkb;
//     XvfbServer x(1024, 768, xkb.serverArguments());
//
// The copy is a tree of links to the system's files, with symbols/pc
// rewritten.
class XkbWithoutConsoleKeys {
public:
    explicit XkbWithoutConsoleKeys(const QString& systemDir = QStringLiteral("/usr/share/X11/xkb"));

    bool isValid() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    QStringList serverArguments() const { return {QStringLiteral("-xkbdir"), m_dir.path()}; }

private:
    QTemporaryDir m_dir;
    QString m_error;
};

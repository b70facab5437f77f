// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// The socket on which a service manager (systemd, for a unit of
// Type=notify) hears that a program it started is up: a test starts the
// program with it in NOTIFY_SOCKET and waits for the program to say so.
//
//     NotifySocket manager;
//     manager.addTo(environment);
//     ... start the program ...
//     QTRY_COMPARE_WITH_TIMEOUT(manager.times("READY=1"), 1, 15000);
class NotifySocket {
public:
    NotifySocket();
    ~NotifySocket();
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    bool isOpen() const { return m_socket >= 0; }
    void addTo(QProcessEnvironment& environment) const;
    // How often the programs started with it have said `line` so far
    // (reads what waits, without blocking).
    int times(const QByteArray& line);

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    int m_socket = -1;
    QByteArrayList m_lines;
};

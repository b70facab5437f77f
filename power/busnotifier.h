// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace platform {
class DBusConnection;
}

// Drives a D-Bus connection from the Qt event loop, so the tray program
// receives signals and asynchronous replies without threads: the socket the
// connection names is watched with QSocketNotifier and its time-outs with a
// QTimer (platform::nextBusWait). Callbacks run in the event loop. A
// connection whose bus can't be reached leaves the notifier idle; one whose
// bus goes away is tried again on the connection's schedule (a new socket
// is watched once it is back), and unreachable() is emitted once when it
// stays away.
class BusNotifier : public QObject {
    Q_OBJECT
public:
    explicit BusNotifier(platform::DBusConnection& connection, QObject* parent = nullptr);
    ~BusNotifier() override;

signals:
    // The bus was lost and several tries at reconnecting failed; once per
    // loss. The tries go on.
    void unreachable();

public slots:
    // Dispatches everything that is pending and re-arms the watches. Called
    // by itself after each call made through the connection; call it after a
    // synchronous call made on the bus some other way, which may have read
    // signals into the queue that the socket no longer announces.
    void process();

private:
    void rearm();
    void watch(int fd);

    platform::DBusConnection& m_connection;
    bool m_started = false; // the bus was there at the start
    int m_fd = -1;
    QSocketNotifier* m_read = nullptr;
    QSocketNotifier* m_write = nullptr;
    QTimer m_timer;
    bool m_told = false; // unreachable() emitted for this loss
};

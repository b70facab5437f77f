// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <list>
#include <string>

class QSocketNotifier;
class QTimer;

// The running tray program's ear for later starts (platform/instance.h).
// The event loop never waits for a sender: each connection is read as its
// bytes come, and one whose line has not come within the deadline is
// dropped, so a slow or stuck process can't hold up the program. At most
// kMaxConnections are read at a time; later ones wait in the socket's queue.
class ShowRequestListener : public QObject {
public:
    static constexpr int kMaxConnections = 8;

    // `listening`: the socket of platform::listenForRequests (not closed here).
    ShowRequestListener(int listening, std::function<void(const std::string& request)> received,
                        std::chrono::milliseconds deadline = std::chrono::seconds(1), QObject* parent = nullptr);
    ~ShowRequestListener() override;

    // Connections taken whose request has not come yet.
    int connectionsBeingRead() const { return int(m_connections.size()); }

private:
    struct Connection {
        int descriptor;
        std::string buffer;
        QSocketNotifier* readable;
        QTimer* deadline;
    };

    void acceptWaiting();
    void readFrom(std::list<Connection>::iterator connection);
    void drop(std::list<Connection>::iterator connection);

    int m_listening;
    std::function<void(const std::string&)> m_received;
    std::chrono::milliseconds m_deadline;
    QSocketNotifier* m_accepting;
    std::list<Connection> m_connections;
};

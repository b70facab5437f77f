// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/showrequestlistener.h"

#include "platform/instance.h"
#include "platform/socket.h"

#include <QSocketNotifier>
#include <QTimer>

ShowRequestListener::ShowRequestListener(int listening, std::function<void(const std::string&)> received,
                                         std::chrono::milliseconds deadline, QObject* parent)
    : QObject(parent), m_listening(listening), m_received(std::move(received)), m_deadline(deadline),
      m_accepting(new QSocketNotifier(listening, QSocketNotifier::Read, this)) {
    connect(m_accepting, &QSocketNotifier::activated, this, [this] { acceptWaiting(); });
}

ShowRequestListener::~ShowRequestListener() {
    for (Connection& c : m_connections) {
        c.readable->setEnabled(false);
        platform::closeSocket(c.descriptor);
    }
}

void ShowRequestListener::acceptWaiting() {
    while (m_connections.size() < kMaxConnections) {
        const int fd = platform::acceptRequest(m_listening);
        if (fd < 0)
            return;
        auto* readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        auto* deadline = new QTimer(this);
        deadline->setSingleShot(true);
        const auto connection = m_connections.insert(m_connections.end(), {fd, {}, readable, deadline});
        connect(readable, &QSocketNotifier::activated, this, [this, connection] { readFrom(connection); });
        connect(deadline, &QTimer::timeout, this, [this, connection] { drop(connection); });
        deadline->start(m_deadline);
        // The request usually came with the connection.
        readFrom(connection);
    }
    // Taken up again when one of them ends.
    m_accepting->setEnabled(false);
}

void ShowRequestListener::readFrom(std::list<Connection>::iterator connection) {
    std::string request;
    switch (platform::readRequest(connection->descriptor, connection->buffer, request)) {
    case platform::RequestRead::Waiting:
        return;
    case platform::RequestRead::Failed:
        drop(connection);
        return;
    case platform::RequestRead::Complete:
        drop(connection);
        m_received(request);
        return;
    }
}

void ShowRequestListener::drop(std::list<Connection>::iterator connection) {
    // Off before the descriptor closes, and deleted later: this may run in
    // the notifier's own signal.
    connection->readable->setEnabled(false);
    connection->readable->deleteLater();
    connection->deadline->stop();
    connection->deadline->deleteLater();
    platform::closeSocket(connection->descriptor);
    m_connections.erase(connection);
    m_accepting->setEnabled(true);
}

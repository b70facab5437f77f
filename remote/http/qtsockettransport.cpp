// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/qtsockettransport.h"

#include "platform/socket.h"

#include <QSslSocket>

namespace {

// The socket reads no more than this ahead of the connection: the system
// holds the rest, so a peer that pipelines while a file goes out cannot
// grow our memory.
constexpr qint64 kReadAhead = 65536;

} // namespace

QtSocketTransport::QtSocketTransport(QTcpSocket* socket) : m_socket(socket), m_tls(qobject_cast<QSslSocket*>(socket)) {
    m_socket->setReadBufferSize(kReadAhead);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QTcpSocket* s = m_socket.get();
    QObject::connect(s, &QTcpSocket::readyRead, s, [this] {
        if (m_listener)
            m_listener->transportReadable();
    });
    QObject::connect(s, &QTcpSocket::bytesWritten, s, [this] {
        if (m_listener)
            m_listener->transportWritten();
    });
    QObject::connect(s, &QTcpSocket::disconnected, s, [this] {
        if (m_listener)
            m_listener->transportLost();
    });
    // Over TLS what waits to be sent is also the encrypted bytes the system
    // has not taken yet, and those go out only through the socket.
    if (m_tls) {
        QObject::connect(m_tls, &QSslSocket::encryptedBytesWritten, s, [this] {
            if (m_listener)
                m_listener->transportWritten();
        });
    }
}

QtSocketTransport::~QtSocketTransport() {
    // Nothing it tells of reaches a connection being destroyed.
    m_listener = nullptr;
    m_socket->disconnect();
}

qint64 QtSocketTransport::read(char* data, qint64 size) {
    // The peer's end comes as the socket's disconnected (transportLost).
    return std::max<qint64>(0, m_socket->read(data, size));
}

bool QtSocketTransport::resumeReading() {
    return m_socket->bytesAvailable() > 0;
}

void QtSocketTransport::write(const char* data, qint64 size) {
    m_socket->write(data, size);
    m_socket->flush();
}

qint64 QtSocketTransport::unsent() const {
    return m_socket->bytesToWrite() + (m_tls ? m_tls->encryptedBytesToWrite() : 0);
}

void QtSocketTransport::finishSending() {
    if (m_tls) {
        m_tls->disconnectFromHost(); // the TLS close, then the connection's
        return;
    }
    platform::shutdownSending(m_socket->socketDescriptor());
    m_socket->readAll();
}

void QtSocketTransport::abort() {
    m_socket->abort();
}

QHostAddress QtSocketTransport::peerAddress() const {
    return m_socket->peerAddress();
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/http/httptransport.h"

#include <memory>

class QSslSocket;
class QTcpSocket;

// A connection through Qt's socket: TLS (a QSslSocket whose handshake the
// server starts), or any QTcpSocket.
class QtSocketTransport final : public HttpTransport {
public:
    explicit QtSocketTransport(QTcpSocket* socket); // takes the socket
    ~QtSocketTransport() override;

    qint64 read(char* data, qint64 size) override;
    void pauseReading() override {}
    bool resumeReading() override;
    void write(const char* data, qint64 size) override;
    qint64 unsent() const override;
    void finishSending() override;
    void abort() override;
    QHostAddress peerAddress() const override;
    bool isTls() const override { return m_tls != nullptr; }

private:
    std::unique_ptr<QTcpSocket> m_socket;
    QSslSocket* m_tls = nullptr; // m_socket when the connection is TLS
};

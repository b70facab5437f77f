// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/http/httptransport.h"
#include "remote/http/tlsidentity.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;
struct ssl_ctx_st;
struct ssl_st;

// The server side of TLS for every connection of one identity: OpenSSL's
// context made once (the key and certificate read, the protocol versions
// and options set), which each connection's session shares. A new identity
// gets a new context; the connections that began with the old one keep it.
class TlsServerContext {
public:
    // TLS 1.2 and 1.3 with `identity`; empty with `error` set on failure.
    static std::shared_ptr<TlsServerContext> make(const TlsIdentity& identity, QString& error);
    ~TlsServerContext();
    TlsServerContext(const TlsServerContext&) = delete;
    TlsServerContext& operator=(const TlsServerContext&) = delete;

    ssl_ctx_st* get() const { return m_context; }

private:
    explicit TlsServerContext(ssl_ctx_st* context) : m_context(context) {}
    ssl_ctx_st* m_context;
};

// TLS on the connection's own descriptor through OpenSSL: the handshake
// first (the server's side), then the decrypted bytes read straight into
// the request reader's chunk. OpenSSL's record buffers are let go while the
// connection is idle, so an open connection between requests costs its
// session and little more. What the system does not take at once waits
// here until the descriptor is writable.
class TlsTransport final : public HttpTransport {
public:
    // Takes the descriptor; closes it when destroyed or aborted.
    TlsTransport(qintptr descriptor, std::shared_ptr<TlsServerContext> context);
    ~TlsTransport() override;

    // Told once when the handshake has finished; a failed one loses the
    // connection (transportLost) with the reason in the debug log.
    std::function<void()> onEncrypted;
    bool isEncrypted() const { return m_state == State::Open; }
    // Takes the handshake as far as the bytes that have come allow, without
    // waiting for the event loop to tell of them (its first byte is there
    // when the connection is opened).
    void startHandshake();

    qint64 read(char* data, qint64 size) override;
    void pauseReading() override;
    bool resumeReading() override;
    void write(const char* data, qint64 size) override;
    qint64 unsent() const override { return m_out.size() - m_outPos; }
    void finishSending() override;
    void abort() override;
    QHostAddress peerAddress() const override { return m_peer; }
    bool isTls() const override { return true; }

private:
    enum class State { Handshake, Open, Closed };
    void onReadable();
    void onWritable();
    void handshake();
    void flush();
    void watchWritable(bool on);
    void setReading(bool on);
    void sendCloseNotify();
    void lose(const char* why);

    qintptr m_descriptor;
    std::shared_ptr<TlsServerContext> m_context;
    ssl_st* m_ssl = nullptr;
    QHostAddress m_peer;
    State m_state = State::Handshake;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    // Made the first time the system leaves bytes unsent.
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    QByteArray m_out;
    qsizetype m_outPos = 0;
    bool m_reading = true;
    bool m_peerClosed = false;
    bool m_finishWhenSent = false;
    bool m_readWantsWrite = false; // a read waits for the descriptor to be writable
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHostAddress>

// What a transport tells its connection, from the event loop.
class HttpTransportListener {
public:
    virtual void transportReadable() = 0; // bytes (or the peer's end) to read
    virtual void transportWritten() = 0;  // some of what waited to be sent went out
    virtual void transportLost() = 0;     // the connection is gone; nothing more moves
protected:
    ~HttpTransportListener() = default;
};

// How one connection's bytes move: plain TCP on the descriptor itself
// (DescriptorTransport), or TLS through OpenSSL on it (TlsTransport). The
// connection above it reads, writes and closes through this alone.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    void setListener(HttpTransportListener* listener) { m_listener = listener; }

    // Reads what has come, at most `size` bytes: the count read; 0 when
    // nothing waits now (a readable event follows when more comes); -1 when
    // the peer sends no more (its half-close), after which nothing is read.
    virtual qint64 read(char* data, qint64 size) = 0;
    // Stops telling of readable bytes until resumeReading(): the system holds
    // what comes meanwhile. True from resumeReading() when bytes already wait
    // in the transport and no readable event will tell of them.
    virtual void pauseReading() = 0;
    virtual bool resumeReading() = 0;

    // Sends `bytes` in order after what waits already; what the system does
    // not take at once waits in the transport (written events tell of its
    // going out).
    virtual void write(const char* data, qint64 size) = 0;
    // Bytes written and not yet taken by the system.
    virtual qint64 unsent() const = 0;
    // No more sending once what waits is sent; reading goes on until the
    // peer closes.
    virtual void finishSending() = 0;
    // Closes at once; what waits is dropped.
    virtual void abort() = 0;

    virtual QHostAddress peerAddress() const = 0;
    virtual bool isTls() const = 0;

protected:
    HttpTransportListener* m_listener = nullptr;
};

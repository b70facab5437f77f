// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/http/httpanswer.h"
#include "remote/http/httpdocument.h"
#include "remote/http/httprequesthandler.h"
#include "remote/http/httprequestreader.h"
#include "remote/http/httptransport.h"

#include <QFile>
#include <QObject>

#include <functional>
#include <memory>

// What a connection's server fixes for it when it is accepted.
struct HttpConnectionLimits {
    int keepAliveTimeSec = 10;      // the idle time-out
    int maxRequestsKeepAlive = 100; // requests served on one connection
    // A connection reads no new request while more than this of its
    // answers waits to be sent.
    qint64 maxUnsentBytes = 256 * 1024;
};

// One accepted connection: moves bytes between its transport and the
// request reader, hands each complete request to its handler and writes the
// answer it gets back, in turn. Its keep-alive counters live across
// requests; everything else is reset by each request line, and what a
// request held is let go once it is answered.
class HttpConnection : public QObject, private HttpTransportListener { // (THttpConnection)
    Q_OBJECT
public:
    using MonotonicClock = std::function<qint64()>; // milliseconds
    HttpConnection(HttpRequestHandler& handler, std::unique_ptr<HttpTransport> transport,
                   const HttpConnectionLimits& limits, MonotonicClock clock);
    ~HttpConnection() override;

    // Kept across requests, for the idle sweep and tests.
    int idleTimeoutSec() const { return m_idleTimeout; }
    qint64 lastActivityMs() const { return m_lastActivity; }
    qsizetype bufferedBytes() const { return m_reader.buffered(); }
    qint64 bytesReceived() const { return m_received; }
    // When the first byte of the request head now being read came; -1 while
    // no head is partly read.
    qint64 headStartedMs() const { return m_headStarted; }

    // What closing the connection to make room for another would cost.
    enum class Standing {
        Busy,         // a request is being handled or answered
        AwaitingHead, // no complete request head yet (a fresh connection, or one partly sent)
        Idle,         // between requests, or lingering after its last answer
    };
    Standing standing() const;
    // Since when an AwaitingHead connection has waited for its head.
    qint64 awaitingSinceMs() const;

    // Drops the connection at once (idle sweep, server stop).
    void abort();

signals:
    void closed(HttpConnection* connection);

private:
    void transportReadable() override;
    void transportWritten() override;
    void transportLost() override;
    void processInput();
    void readRequests();
    bool stopForOutput();
    void processRequest();
    void refuse(int status); // a head the reader refused: 400, 414 or 431, then close
    // Writes the handler's answer, then runs its afterSent.
    void send(const HttpResponse& response);
    void prepareErrorAnswer();
    void sendError(int status, const QByteArray& challengeLines = QByteArray()); // 401, 403, 404 or 501
    void sendFile(const HttpFoundFile& found, bool withBody);
    void pumpBody();
    void write(const QByteArray& bytes);
    void writeHead(const QByteArray& answer); // without the body for HEAD
    void answerQueued();
    void finishSending();
    // Once the peer has half-closed: closes when nothing is left to answer.
    void closeIfPeerDone();
    HttpAnswerContext context() const;
    void touch();
    qint64 unsent() const; // bytes written and not yet taken by the system

    HttpRequestHandler& m_handler;
    std::unique_ptr<HttpTransport> m_transport;
    const HttpConnectionLimits m_limits;
    MonotonicClock m_clock;
    HttpRequestReader m_reader;
    HttpRequest m_request;

    int m_remaining;
    int m_idleTimeout;
    qint64 m_accepted = 0;
    qint64 m_lastActivity = 0;
    qint64 m_headStarted = -1;
    int m_heads = 0; // complete request heads read
    qint64 m_received = 0;
    bool m_keepAlive = false;
    bool m_answered = false;   // the current request has its answer
    bool m_processing = false; // inside a request's handling
    bool m_closeAfter = false; // half-close once the answer is out
    bool m_halfClosed = false;
    bool m_peerDone = false; // the peer sends no more
    bool m_gone = false;
    // Reading stopped while more than maxUnsentBytes waits to be sent; it
    // goes on as the peer reads.
    bool m_outputBacklog = false;

    // The body of a file answer still to be sent; its file is open only
    // while it goes out.
    std::unique_ptr<QFile> m_file;
    QList<HttpBodyPart> m_body;
    qint64 m_partSent = 0;
};

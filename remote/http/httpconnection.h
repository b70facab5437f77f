#pragma once

#include "remote/http/httpanswer.h"
#include "remote/http/httpauthenticator.h"
#include "remote/http/httpdocument.h"
#include "remote/http/httpgetflag.h"
#include "remote/http/httprequestreader.h"

#include <QFile>
#include <QObject>
#include <QTcpSocket>

class HttpServer;

// One accepted connection: moves bytes between its socket and the request
// reader, and answers each request in turn. Its keep-alive counters live
// across requests; everything else is reset by each request line.
class HttpConnection : public QObject { // (THttpConnection)
    Q_OBJECT
public:
    HttpConnection(HttpServer& server, QTcpSocket* socket);
    ~HttpConnection() override;

    // The current request, as far as the document handler and the password
    // look-up read it.
    const QByteArray& path() const { return m_request.path; }
    const QByteArray& params() const { return m_request.params; } // the query, after "?"
    const QByteArrayList& requestHeader() const { return m_request.headerLines; }
    const QString& authUserName() const { return m_auth.authUserName; }
    bool authenticated() const { return m_auth.authenticated; }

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

    // Answers the current request with a page and sets `flags` to
    // hgWillSendMySelf. Empty status: "200 OK"; empty content type:
    // "text/html"; headerLines are complete lines ended by CR LF. The bytes
    // are handed to the socket at once, as far as it takes them.
    void sendAnswer(HttpGetFlag& flags, const QByteArray& status, const QByteArray& contentType,
                    const QByteArray& headerLines, const QString& body);

    // Drops the connection at once (idle sweep, server stop).
    void abort();

signals:
    void closed(HttpConnection* connection);

private:
    void onReadyRead();
    void onBytesWritten();
    void onDisconnected();
    void processInput();
    void readRequests();
    bool stopForOutput();
    void processRequest();
    void refuse(int status); // a head the reader refused: 400, 414 or 431, then close
    // False when the request was answered already: 400 or 421 for its Host
    // line, 429 for a locked-out address.
    bool admitted();
    void act(HttpGetFlag flags, bool withBody);
    void prepareErrorAnswer();
    void sendError(int status); // 401, 403, 404 or 501
    void sendFile(bool withBody);
    void pumpBody();
    void write(const QByteArray& bytes);
    void writeHead(const QByteArray& answer); // without the body for HEAD
    void answerQueued();
    void finishSending();
    HttpAnswerContext context() const;
    void touch();

    HttpServer& m_server;
    QTcpSocket* m_socket;
    HttpRequestReader m_reader;
    HttpRequestHead m_request;
    HttpAuthResult m_auth;
    HttpDocument m_document;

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
    bool m_gone = false;
    // Reading stopped while more than the server's maxUnsentBytes waits to
    // be sent; it goes on as the peer reads.
    bool m_outputBacklog = false;

    // The body of a file answer still to be sent.
    QFile m_file;
    QList<HttpBodyPart> m_body;
    qint64 m_partSent = 0;
};

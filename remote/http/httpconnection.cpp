// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httpconnection.h"

#include <QPointer>

namespace {

constexpr qint64 ReadChunk = 65536;
// Bytes queued in the socket before more of a file is read.
constexpr qint64 SendWindow = 256 * 1024;

} // namespace

HttpConnection::HttpConnection(HttpRequestHandler& handler, std::unique_ptr<HttpTransport> transport,
                               const HttpConnectionLimits& limits, MonotonicClock clock)
    : m_handler(handler), m_transport(std::move(transport)), m_limits(limits), m_clock(std::move(clock)),
      m_remaining(limits.maxRequestsKeepAlive), m_idleTimeout(limits.keepAliveTimeSec) {
    m_transport->setListener(this);
    touch();
    m_accepted = m_lastActivity;
}

HttpConnection::~HttpConnection() {
    m_transport->setListener(nullptr);
}

qint64 HttpConnection::unsent() const {
    return m_transport->unsent();
}

void HttpConnection::touch() {
    m_lastActivity = m_clock();
}

void HttpConnection::abort() {
    if (m_gone)
        return;
    m_gone = true;
    m_transport->abort();
    emit closed(this);
}

void HttpConnection::transportLost() {
    if (m_gone)
        return;
    m_gone = true;
    emit closed(this);
}

HttpConnection::Standing HttpConnection::standing() const {
    if (m_gone || m_processing || !m_body.isEmpty())
        return Standing::Busy;
    if (m_halfClosed || m_closeAfter)
        return Standing::Idle;
    return m_heads == 0 || !m_reader.betweenRequests() ? Standing::AwaitingHead : Standing::Idle;
}

qint64 HttpConnection::awaitingSinceMs() const {
    if (m_headStarted >= 0)
        return m_headStarted;
    return m_heads == 0 ? m_accepted : m_lastActivity;
}

void HttpConnection::transportReadable() {
    // Bytes after the last answer are thrown away: they keep nothing alive.
    if (!m_halfClosed && !m_closeAfter)
        touch();
    processInput();
}

void HttpConnection::processInput() {
    QPointer<HttpConnection> self(this);
    readRequests();
    if (!self || m_gone)
        return;
    // The deadline of a head runs from its first byte to its empty line,
    // while it is being read.
    if (!m_processing && m_body.isEmpty() && !m_closeAfter && !m_outputBacklog && m_reader.midHead()) {
        if (m_headStarted < 0)
            m_headStarted = m_clock();
    } else if (!m_processing) {
        m_headStarted = -1;
    }
}

void HttpConnection::readRequests() {
    if (m_gone)
        return;
    if (m_processing) {
        // A handler that spins the event loop: the next request waits for
        // this one's answer, and the system holds its bytes meanwhile.
        m_transport->pauseReading();
        return;
    }
    // One read from the system per turn of the event loop: a peer that
    // sends its next request as soon as it has an answer would otherwise
    // hold the loop, and every other connection would wait behind it. What
    // is left is told of again on the next turn.
    char chunk[ReadChunk];
    if (m_halfClosed || m_closeAfter) {
        // Answered as the last request: anything more is not read.
        const qint64 n = m_transport->read(chunk, ReadChunk);
        if (n < 0) {
            m_peerDone = true;
            closeIfPeerDone();
            return;
        }
        m_received += n;
        m_transport->resumeReading();
        return;
    }
    // A file still going out, or answers the peer has not read: the next
    // request waits.
    if (!m_body.isEmpty() || stopForOutput()) {
        m_transport->pauseReading();
        return;
    }
    bool readThisTurn = false;
    for (;;) {
        const HttpRequestReader::Event event = m_reader.next();
        switch (event) {
        case HttpRequestReader::Event::NeedData: {
            const qint64 n = readThisTurn ? 0 : m_transport->read(chunk, ReadChunk);
            if (n == 0) {
                // Bytes the transport read ahead are told of by no event:
                // they wait for the next turn.
                if (m_transport->resumeReading() && readThisTurn)
                    QMetaObject::invokeMethod(this, &HttpConnection::processInput, Qt::QueuedConnection);
                return;
            }
            readThisTurn = true;
            if (n < 0) {
                // What is left of a head never ends now.
                m_peerDone = true;
                closeIfPeerDone();
                return;
            }
            m_received += n;
            m_reader.receive(chunk, n);
            break;
        }
        case HttpRequestReader::Event::RequestLine:
            if (m_idleTimeout != 0)
                --m_remaining;
            break;
        case HttpRequestReader::Event::HeaderLine:
            break;
        case HttpRequestReader::Event::Refused:
            refuse(m_reader.refusalStatus());
            return;
        case HttpRequestReader::Event::EndOfHead: {
            ++m_heads;
            m_headStarted = -1;
            QPointer<HttpConnection> self(this);
            processRequest();
            if (!self || m_gone || m_closeAfter || m_halfClosed)
                return;
            if (!m_body.isEmpty() || stopForOutput()) {
                m_transport->pauseReading();
                return;
            }
            break;
        }
        }
    }
}

bool HttpConnection::stopForOutput() {
    m_outputBacklog = unsent() > m_limits.maxUnsentBytes;
    return m_outputBacklog;
}

HttpAnswerContext HttpConnection::context() const {
    HttpAnswerContext c;
    c.versionNumber = m_request.head.versionNumber;
    c.keepAlive = m_keepAlive;
    c.keepAliveRequested = m_request.head.keepAliveRequested;
    c.idleTimeoutSec = m_idleTimeout;
    c.remainingRequests = m_remaining;
    return c;
}

void HttpConnection::processRequest() {
    m_request.head = m_reader.takeHead();
    m_request.peer = m_transport->peerAddress();
    m_request.tls = m_transport->isTls();
    m_answered = false;
    m_keepAlive = m_request.head.keepAlive;
    if (m_keepAlive && m_idleTimeout != 0)
        m_keepAlive = m_remaining > 0;
    // A body whose end is unknown: the next request cannot be found safely.
    if (m_request.head.bodyUnframed)
        m_keepAlive = false;

    QPointer<HttpConnection> self(this);
    m_processing = true;
    const HttpResponse response = m_handler.handleRequest(m_request);
    if (!self)
        return;
    if (!m_gone)
        send(response);
    if (!self)
        return;
    m_processing = false;
    // What the request held goes now; a connection between requests keeps
    // none of it.
    m_request = HttpRequest();
    if (m_answered && m_body.isEmpty())
        answerQueued();
}

void HttpConnection::send(const HttpResponse& response) {
    using Kind = HttpResponse::Kind;
    switch (response.kind) {
    case Kind::Nothing:
        break;
    case Kind::Page:
        write(httpanswer::page(context(), response.status, response.contentType, response.headerLines,
                               response.bytes.isNull() ? httpanswer::encodeBody(response.body) : response.bytes));
        break;
    case Kind::File:
        sendFile(response.file, m_request.head.method == "GET");
        break;
    case Kind::AccessDenied:
        sendError(401, response.challengeLines);
        break;
    case Kind::Forbidden:
        sendError(403);
        break;
    case Kind::NotFound:
        sendError(404);
        break;
    case Kind::NotImplemented:
        sendError(501);
        break;
    case Kind::Misdirected:
        prepareErrorAnswer();
        writeHead(httpanswer::misdirected(context()));
        break;
    case Kind::TooManyRequests:
        prepareErrorAnswer();
        writeHead(httpanswer::tooManyRequests(context(), response.retryAfterSec));
        break;
    case Kind::BadRequest:
        m_keepAlive = false;
        prepareErrorAnswer();
        write(httpanswer::refused(context(), 400));
        break;
    }
    if (response.afterSent)
        response.afterSent();
}

void HttpConnection::refuse(int status) {
    m_request.head = m_reader.head();
    m_keepAlive = false;
    m_answered = false;
    m_headStarted = -1;
    prepareErrorAnswer();
    write(httpanswer::refused(context(), status));
    answerQueued();
}

void HttpConnection::prepareErrorAnswer() {
    // The connection closes after the answer: it waits 5 s for the peer at most.
    if (!m_keepAlive) {
        m_idleTimeout = 5;
        m_closeAfter = true;
    }
}

void HttpConnection::sendError(int status, const QByteArray& challengeLines) {
    prepareErrorAnswer();
    const HttpAnswerContext c = context();
    switch (status) {
    case 401:
        writeHead(httpanswer::accessDenied(c, m_request.head.path, challengeLines));
        break;
    case 403:
        writeHead(httpanswer::forbidden(c, m_request.head.path));
        break;
    case 404:
        writeHead(httpanswer::notFound(c, m_request.head.path));
        break;
    default:
        writeHead(httpanswer::unimplemented(c));
        break;
    }
}

void HttpConnection::writeHead(const QByteArray& answer) {
    // An answer to HEAD has no body (RFC 9110, 9.3.2): bytes after the head
    // would be read as the start of the next answer on this connection.
    if (m_request.head.method == "HEAD")
        write(answer.left(answer.indexOf("\r\n\r\n") + 4));
    else
        write(answer);
}

void HttpConnection::sendFile(const HttpFoundFile& found, bool withBody) {
    if (found.found) {
        m_file = std::make_unique<QFile>(found.fileName);
        if (!m_file->open(QIODevice::ReadOnly))
            m_file.reset();
    }
    if (!m_file) {
        sendError(404);
        return;
    }
    HttpFileAnswer answer = fileAnswer(context(), found, m_request.head.path, m_request.head.range, withBody);
    if (answer.unsatisfiable) {
        m_file.reset();
        prepareErrorAnswer();
        writeHead(answer.head);
        return;
    }
    write(answer.head);
    m_body = answer.body;
    m_partSent = 0;
    if (m_body.isEmpty())
        m_file.reset();
    else
        pumpBody();
}

void HttpConnection::pumpBody() {
    char chunk[ReadChunk];
    for (;;) {
        while (!m_body.isEmpty() && unsent() < SendWindow) {
            HttpBodyPart& part = m_body.first();
            if (part.length < 0) {
                m_transport->write(part.bytes.constData(), part.bytes.size());
                m_body.removeFirst();
                continue;
            }
            const qint64 want = std::min<qint64>(ReadChunk, part.length - m_partSent);
            if (!m_file->seek(part.offset + m_partSent) || m_file->read(chunk, want) != want) {
                // The file changed under us; its promised length cannot be kept.
                m_body.clear();
                m_file.reset();
                abort();
                return;
            }
            m_transport->write(chunk, want);
            m_partSent += want;
            if (m_partSent == part.length) {
                m_body.removeFirst();
                m_partSent = 0;
            }
        }
        // Bytes still queued bring another written event; when the system
        // took them all (inside a written event, whose repeat Qt holds back),
        // go on here.
        if (m_body.isEmpty() || unsent() > 0)
            break;
    }
    if (m_body.isEmpty()) {
        m_file.reset();
        if (!m_processing)
            answerQueued();
    }
}

void HttpConnection::write(const QByteArray& bytes) {
    m_answered = true;
    m_transport->write(bytes.constData(), bytes.size());
    touch();
}

void HttpConnection::answerQueued() {
    if (m_gone)
        return;
    if (!m_keepAlive)
        m_closeAfter = true;
    // Requests that arrived meanwhile, or the peer's end.
    const bool waiting = m_transport->resumeReading() || m_reader.buffered() > 0;
    if (m_closeAfter) {
        if (unsent() == 0)
            finishSending();
        closeIfPeerDone();
        return;
    }
    if (waiting)
        QMetaObject::invokeMethod(this, &HttpConnection::processInput, Qt::QueuedConnection);
    else
        closeIfPeerDone();
}

void HttpConnection::finishSending() {
    if (m_halfClosed)
        return;
    m_halfClosed = true;
    m_transport->finishSending();
}

void HttpConnection::closeIfPeerDone() {
    // Everything answered is sent: the close loses nothing.
    if (m_peerDone && !m_gone && !m_processing && m_body.isEmpty() && unsent() == 0)
        abort();
}

void HttpConnection::transportWritten() {
    touch();
    if (!m_body.isEmpty()) {
        pumpBody();
        return;
    }
    if (m_closeAfter && !m_processing && unsent() == 0)
        finishSending();
    else if (m_outputBacklog && !m_processing && unsent() <= m_limits.maxUnsentBytes)
        processInput(); // the peer has read: the requests it sent meanwhile
    closeIfPeerDone();
}

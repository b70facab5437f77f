// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayList>

// The head of one HTTP request as the reader saw it. Bytes stay bytes: the
// path is used exactly as received (not percent-decoded, case preserved).
struct HttpRequestHead {
    QByteArray method;  // upper-cased
    QByteArray target;  // the whole request target, query included
    QByteArray path;    // target before the first "?"
    QByteArray params;  // target after the first "?"
    QByteArray version; // upper-cased and trimmed, "HTTP/1.0" when absent
    int versionNumber = 10;
    bool keepAlive = false;
    bool keepAliveRequested = false;
    QByteArray authorization;
    QByteArray range;
    qint64 contentLength = 0;
    // True when the body's end cannot be known for sure (a Content-Length
    // that is no plain number or negative, or any Transfer-Encoding): the
    // connection is then closed after the answer instead of guessing where
    // the next request starts.
    bool bodyUnframed = false;
    // Every header line, in arrival order (at most kMaxHeaderLines).
    QByteArrayList headerLines;
};

// Plain decimal digits, no sign or blanks, at most 18 of them (so the value
// fits): true with `value` set; otherwise false and `value` untouched.
bool plainDecimal(QByteArrayView text, qint64& value);

// Sans-I/O reader of HTTP/1.x request heads: bytes go in with receive(),
// events come out of next(). Lines end at LF, one CR before it is dropped.
// After a head the reader skips the request's body (Content-Length bytes)
// before it looks for the next request line.
//
// A head that cannot be read safely is refused, and the reader then takes
// nothing more, so memory stays bounded whatever a peer sends: a request
// line longer than kMaxRequestLine bytes (414) or a header line longer than
// kMaxLine, control characters in the request line, a NUL or a CR in a
// header line (RFC 9110, 5.5), a blank before a header's colon
// (RFC 9112, 5.1: the name would be read two ways), two Content-Length
// lines that differ (RFC 9112, 6.3), and more header lines than
// kMaxHeaderLines or kMaxHeadBytes in all.
class HttpRequestReader {
public:
    // A header line's bytes at most, its CR included.
    static constexpr qsizetype kMaxLine = 65536;
    // A request line's bytes at most, without its CR; a longer one gets 414,
    // as from nginx and Apache.
    static constexpr qsizetype kMaxRequestLine = 8192;
    // As Apache's LimitRequestFields.
    static constexpr qsizetype kMaxHeaderLines = 100;
    // The kept header lines, each counted with kLineOverhead for the memory
    // its list entry costs beside its bytes: one 1-byte line costs about as
    // much as a 64-byte one.
    static constexpr qsizetype kLineOverhead = 64;
    static constexpr qsizetype kMaxHeadBytes = 2 * kMaxLine;

    enum class Event {
        NeedData,    // nothing more can be read from the bytes received so far
        RequestLine, // head().method .. version are set, the rest reset
        HeaderLine,  // a header line was read
        EndOfHead,   // the empty line: the request is complete
        Refused,     // the head is refused with refusalStatus(); nothing more is read
    };

    void receive(const char* data, qsizetype size);
    void receive(const QByteArray& data) { receive(data.constData(), data.size()); }
    Event next();

    // After Refused, head() holds what was read of the refused head; a
    // request line not read yet counts as HTTP/1.1 without keep-alive.
    const HttpRequestHead& head() const { return m_head; }
    // After EndOfHead: the head, moved out (the reader needs it no more).
    HttpRequestHead takeHead() { return std::move(m_head); }
    // 400 (Bad Request), 414 (URI Too Long) or 431 (Request Header Fields
    // Too Large) once Refused.
    int refusalStatus() const { return m_refusal; }
    // Bytes held back, waiting for the end of their line.
    qsizetype buffered() const { return m_buffer.size() - m_pos; }
    bool inHead() const { return m_state == State::Headers; }
    // Between requests: no byte of a next request (or of a body) is held.
    bool betweenRequests() const {
        return (m_state == State::RequestLine || (m_state == State::Body && m_bodyLeft == 0)) && buffered() == 0;
    }
    // Some of a request head has come, not all of it.
    bool midHead() const { return m_state == State::Headers || (m_state == State::RequestLine && buffered() > 0); }

private:
    enum class State { RequestLine, Headers, Body, Refused };

    bool parseRequestLine(const char* line, qsizetype size);
    bool parseHeaderLine(const QByteArray& line);
    Event refuse(int status);
    void compact();

    QByteArray m_buffer;
    qsizetype m_pos = 0;     // first unread byte
    qsizetype m_scanned = 0; // bytes after m_pos known to hold no LF
    State m_state = State::RequestLine;
    qint64 m_bodyLeft = 0;
    bool m_sawContentLength = false;
    QByteArray m_contentLengthText; // the first Content-Length value, trimmed
    qsizetype m_headBytes = 0;
    int m_refusal = 0;
    HttpRequestHead m_head;
};

// The value of the header `name` (without its colon) in `lines`, after the
// colon and any blanks, trimmed; `count` tells how many lines name it.
QByteArray headerField(const QByteArrayList& lines, QByteArrayView name, int* count = nullptr);

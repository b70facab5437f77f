#pragma once

#include <QByteArray>
#include <QByteArrayList>

// The head of one HTTP request as the reader saw it. Bytes stay bytes: the
// path is used exactly as received (not percent-decoded, case preserved).
struct THttpRequestHead {
    QByteArray Method;  // upper-cased
    QByteArray Target;  // the whole request target, query included
    QByteArray Path;    // target before the first "?"
    QByteArray Params;  // target after the first "?"
    QByteArray Version; // upper-cased and trimmed, "HTTP/1.0" when absent
    int VersionNumber = 10;
    bool KeepAlive = false;
    bool KeepAliveRequested = false;
    QByteArray Authorization;
    QByteArray Range;
    qint64 ContentLength = 0;
    // True when the body's end cannot be known for sure (a Content-Length
    // that is no plain number, negative or repeated with another value, or
    // any Transfer-Encoding): the connection is then closed after the answer
    // instead of guessing where the next request starts.
    bool BodyUnframed = false;
    // Every header line, in arrival order, up to MaxHeaderLinesBytes in all:
    // the lines past that are still read, but not kept.
    QByteArrayList HeaderLines;
};

// Plain decimal digits, no sign or blanks, at most 18 of them (so the value
// fits): true with `value` set; otherwise false and `value` untouched.
bool plainDecimal(QByteArrayView text, qint64& value);

// Sans-I/O reader of HTTP/1.x request heads: bytes go in with receive(),
// events come out of next(). Lines end at LF, one CR before it is dropped; a
// line longer than MaxLine bytes is thrown away whole, so memory stays bounded
// whatever a peer sends. After a head the reader skips the request's body
// (Content-Length bytes) before it looks for the next request line.
class HttpRequestReader {
public:
    static constexpr qsizetype MaxLine = 65536;
    // A head with no end must not grow the list of its lines without bound.
    static constexpr qsizetype MaxHeaderLinesBytes = 16 * MaxLine;

    enum class Event {
        NeedData,    // nothing more can be read from the bytes received so far
        RequestLine, // head().Method .. Version are set, the rest reset
        HeaderLine,  // a header line was read
        EndOfHead,   // the empty line: the request is complete
        LineDropped, // an over-long line was thrown away
    };

    void receive(const char* data, qsizetype size);
    void receive(const QByteArray& data) { receive(data.constData(), data.size()); }
    Event next();

    const THttpRequestHead& head() const { return m_head; }
    // Bytes held back, waiting for the end of their line.
    qsizetype buffered() const { return m_buffer.size() - m_pos; }
    bool inHead() const { return m_state == State::Headers; }

private:
    enum class State { RequestLine, Headers, Body };

    void parseRequestLine(const char* line, qsizetype size);
    void parseHeaderLine(const QByteArray& line);
    void compact();

    QByteArray m_buffer;
    qsizetype m_pos = 0;     // first unread byte
    qsizetype m_scanned = 0; // bytes after m_pos known to hold no LF
    bool m_dropping = false; // inside an over-long line, until its LF
    State m_state = State::RequestLine;
    qint64 m_bodyLeft = 0;
    bool m_sawContentLength = false;
    qsizetype m_headerLinesBytes = 0;
    THttpRequestHead m_head;
};

#include "remote/httprequestreader.h"

#include <cstring>
#include <limits>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// "Name:" at the start of the line, case-insensitive; the value starts after
// the colon and any blanks.
bool headerValue(const QByteArray& line, const char* name, QByteArray& value) {
    const qsizetype n = qsizetype(std::strlen(name));
    if (line.size() < n || QByteArrayView(line).first(n).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    qsizetype i = n;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    value = line.mid(i);
    return true;
}

} // namespace

bool plainDecimal(QByteArrayView text, qint64& value) {
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

void HttpRequestReader::receive(const char* data, qsizetype size) {
    if (size <= 0)
        return;
    if (m_dropping && m_state != State::Body && buffered() == 0) {
        // Still inside an over-long line: keep nothing before its end.
        const char* lf = static_cast<const char*>(std::memchr(data, '\n', size_t(size)));
        if (!lf)
            return;
        m_dropping = false;
        const qsizetype skip = lf - data + 1;
        data += skip;
        size -= skip;
    }
    m_buffer.append(data, size);
}

void HttpRequestReader::compact() {
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos > 65536) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
}

HttpRequestReader::Event HttpRequestReader::next() {
    for (;;) {
        const qsizetype avail = m_buffer.size() - m_pos;
        if (m_state == State::Body) {
            const qint64 n = std::min<qint64>(avail, m_bodyLeft);
            m_pos += n;
            m_bodyLeft -= n;
            if (m_bodyLeft > 0) {
                compact();
                return Event::NeedData;
            }
            m_state = State::RequestLine;
            continue;
        }
        const char* start = m_buffer.constData() + m_pos;
        if (m_dropping) {
            const char* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(avail)));
            if (!lf) {
                m_pos = m_buffer.size();
                compact();
                return Event::NeedData;
            }
            m_pos += lf - start + 1;
            m_dropping = false;
            continue;
        }
        const char* lf = static_cast<const char*>(std::memchr(start + m_scanned, '\n', size_t(avail - m_scanned)));
        if (!lf) {
            m_scanned = avail;
            if (avail > MaxLine) {
                m_pos = m_buffer.size();
                m_scanned = 0;
                m_dropping = true;
                compact();
                return Event::LineDropped;
            }
            compact();
            return Event::NeedData;
        }
        qsizetype length = lf - start;
        m_pos += length + 1;
        m_scanned = 0;
        if (length > MaxLine)
            return Event::LineDropped;
        if (length > 0 && start[length - 1] == '\r')
            --length;

        if (m_state == State::RequestLine) {
            // Empty lines before a request line are skipped (RFC 9112, 2.2),
            // so a stray CR LF after a body cannot swallow the next request.
            if (length == 0)
                continue;
            parseRequestLine(start, length);
            m_state = State::Headers;
            return Event::RequestLine;
        }
        if (length == 0) {
            m_state = State::Body;
            m_bodyLeft = m_head.BodyUnframed ? std::numeric_limits<qint64>::max() : m_head.ContentLength;
            return Event::EndOfHead;
        }
        parseHeaderLine(QByteArray(start, length));
        return Event::HeaderLine;
    }
}

void HttpRequestReader::parseRequestLine(const char* line, qsizetype size) {
    m_head = THttpRequestHead();
    m_sawContentLength = false;
    m_headerLinesBytes = 0;
    qsizetype i = 0;
    auto word = [&]() {
        while (i < size && line[i] == ' ')
            ++i;
        const qsizetype begin = i;
        while (i < size && line[i] != ' ')
            ++i;
        return QByteArray(line + begin, i - begin);
    };
    // The method is the text up to the first blank, with no blanks skipped.
    const char* blank = static_cast<const char*>(std::memchr(line, ' ', size_t(size)));
    i = blank ? blank - line : size;
    m_head.Method = QByteArray(line, i).toUpper();
    m_head.Target = word();
    const qsizetype q = m_head.Target.indexOf('?');
    m_head.Path = q < 0 ? m_head.Target : m_head.Target.left(q);
    m_head.Params = q < 0 ? QByteArray() : m_head.Target.mid(q + 1);
    m_head.Version = word().toUpper().trimmed();
    if (m_head.Version.isEmpty())
        m_head.Version = "HTTP/1.0";
    m_head.VersionNumber = m_head.Version == "HTTP/1.0" ? 10 : 11;
    m_head.KeepAlive = m_head.VersionNumber == 11;
}

void HttpRequestReader::parseHeaderLine(const QByteArray& line) {
    QByteArray value;
    if (headerValue(line, "Authorization:", value)) {
        m_head.Authorization = value;
    } else if (headerValue(line, "Content-Length:", value)) {
        qint64 length = 0;
        // A body length we can trust: plain decimal digits, nothing else.
        const bool plain = plainDecimal(value.trimmed(), length);
        if (!plain || (m_sawContentLength && length != m_head.ContentLength))
            m_head.BodyUnframed = true;
        m_head.ContentLength = plain ? length : 0;
        m_sawContentLength = true;
    } else if (headerValue(line, "Connection:", value)) {
        value = value.trimmed();
        m_head.KeepAliveRequested = value.compare("keep-alive", Qt::CaseInsensitive) == 0;
        if (m_head.VersionNumber == 10)
            m_head.KeepAlive = m_head.KeepAliveRequested;
        else if (value.compare("close", Qt::CaseInsensitive) == 0)
            m_head.KeepAlive = false;
    } else if (headerValue(line, "Range:", value)) {
        m_head.Range = value;
    } else if (headerValue(line, "Transfer-Encoding:", value)) {
        m_head.BodyUnframed = true;
    }
    m_headerLinesBytes += line.size();
    if (m_headerLinesBytes <= MaxHeaderLinesBytes)
        m_head.HeaderLines.append(line);
}

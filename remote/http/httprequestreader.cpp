// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httprequestreader.h"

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
    if (size <= 0 || m_state == State::Refused)
        return;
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

HttpRequestReader::Event HttpRequestReader::refuse(int status) {
    if (m_state == State::RequestLine) {
        // Nothing of this request is known: answered as HTTP/1.1.
        m_head = HttpRequestHead();
        m_head.version = "HTTP/1.1";
        m_head.versionNumber = 11;
    }
    m_head.keepAlive = false;
    m_state = State::Refused;
    m_refusal = status;
    // What was held is never read now; its memory goes at once.
    m_buffer = QByteArray();
    m_pos = 0;
    m_scanned = 0;
    return Event::Refused;
}

HttpRequestReader::Event HttpRequestReader::next() {
    for (;;) {
        if (m_state == State::Refused)
            return Event::NeedData;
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
        const char* lf = static_cast<const char*>(std::memchr(start + m_scanned, '\n', size_t(avail - m_scanned)));
        // A request line's CR is not counted; a header line's is.
        const bool requestLine = m_state == State::RequestLine;
        const qsizetype limit = requestLine ? kMaxRequestLine + 1 : kMaxLine;
        const int tooLong = requestLine ? 414 : 400;
        if (!lf) {
            m_scanned = avail;
            if (avail > limit)
                return refuse(tooLong);
            compact();
            return Event::NeedData;
        }
        qsizetype length = lf - start;
        const bool cr = length > 0 && start[length - 1] == '\r';
        if (length > limit || (requestLine && length - cr > kMaxRequestLine))
            return refuse(tooLong);
        m_pos += length + 1;
        m_scanned = 0;
        if (cr)
            --length;

        if (requestLine) {
            // Empty lines before a request line are skipped (RFC 9112, 2.2),
            // so a stray CR LF after a body cannot swallow the next request.
            if (length == 0)
                continue;
            if (!parseRequestLine(start, length))
                return refuse(400);
            m_state = State::Headers;
            return Event::RequestLine;
        }
        if (length == 0) {
            m_state = State::Body;
            m_bodyLeft = m_head.bodyUnframed ? std::numeric_limits<qint64>::max() : m_head.contentLength;
            return Event::EndOfHead;
        }
        m_headBytes += length + kLineOverhead;
        if (m_head.headerLines.size() >= kMaxHeaderLines || m_headBytes > kMaxHeadBytes)
            return refuse(431);
        if (!parseHeaderLine(QByteArray(start, length)))
            return refuse(400);
        return Event::HeaderLine;
    }
}

bool HttpRequestReader::parseRequestLine(const char* line, qsizetype size) {
    // Control characters (a lone CR, a tab, NUL) would be read one way here
    // and another way by whatever the request line is shown to.
    for (qsizetype k = 0; k < size; ++k)
        if (uchar(line[k]) < 0x20 || uchar(line[k]) == 0x7f)
            return false;
    m_head = HttpRequestHead();
    m_sawContentLength = false;
    m_contentLengthText.clear();
    m_headBytes = 0;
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
    m_head.method = QByteArray(line, i).toUpper();
    m_head.target = word();
    const qsizetype q = m_head.target.indexOf('?');
    m_head.path = q < 0 ? m_head.target : m_head.target.left(q);
    m_head.params = q < 0 ? QByteArray() : m_head.target.mid(q + 1);
    m_head.version = word().toUpper().trimmed();
    if (m_head.version.isEmpty())
        m_head.version = "HTTP/1.0";
    m_head.versionNumber = m_head.version == "HTTP/1.0" ? 10 : 11;
    m_head.keepAlive = m_head.versionNumber == 11;
    return true;
}

bool HttpRequestReader::parseHeaderLine(const QByteArray& line) {
    // A NUL or a CR not ending the line: one reader cuts the value there,
    // another starts a new line (RFC 9110, 5.5).
    if (line.contains('\0') || line.contains('\r'))
        return false;
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && isBlank(line[colon - 1]))
        return false;
    QByteArray value;
    if (headerValue(line, "Authorization:", value)) {
        m_head.authorization = value;
    } else if (headerValue(line, "Content-Length:", value)) {
        value = value.trimmed();
        qint64 length = 0;
        // A body length we can trust: plain decimal digits, nothing else.
        const bool plain = plainDecimal(value, length);
        if (m_sawContentLength) {
            // Two lengths that differ: where the body ends depends on which
            // one a reader believes (RFC 9112, 6.3).
            qint64 first = 0;
            const bool same =
                plain && plainDecimal(m_contentLengthText, first) ? first == length : value == m_contentLengthText;
            if (!same)
                return false;
        } else {
            if (!plain)
                m_head.bodyUnframed = true;
            m_head.contentLength = plain ? length : 0;
            m_sawContentLength = true;
            m_contentLengthText = value;
        }
    } else if (headerValue(line, "Connection:", value)) {
        value = value.trimmed();
        m_head.keepAliveRequested = value.compare("keep-alive", Qt::CaseInsensitive) == 0;
        if (m_head.versionNumber == 10)
            m_head.keepAlive = m_head.keepAliveRequested;
        else if (value.compare("close", Qt::CaseInsensitive) == 0)
            m_head.keepAlive = false;
    } else if (headerValue(line, "Range:", value)) {
        m_head.range = value;
    } else if (headerValue(line, "Transfer-Encoding:", value)) {
        m_head.bodyUnframed = true;
    }
    m_head.headerLines.append(line);
    return true;
}

QByteArray headerField(const QByteArrayList& lines, QByteArrayView name, int* count) {
    QByteArray found;
    int n = 0;
    for (const QByteArray& line : lines) {
        if (line.size() <= name.size() || line[name.size()] != ':' ||
            QByteArrayView(line).first(name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (n++ == 0)
            found = line.mid(name.size() + 1).trimmed();
    }
    if (count)
        *count = n;
    return found;
}

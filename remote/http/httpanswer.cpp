// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httpanswer.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace httpanswer {

namespace {

// HTML 4 entity names of the Latin-1 characters 160 to 255.
const char* const latin1Entities[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

QByteArray errorPage(const HttpAnswerContext& c, const QByteArray& status, const QByteArray& text,
                     const QByteArray& extraLines) {
    const QByteArray body = "<HTML><HEAD><TITLE>" + status + "</TITLE></HEAD><BODY><H1>" + status + "</H1>" + text +
                            "<P></BODY></HTML>\r\n";
    return statusLine(c, status) + extraLines + "Content-Type: text/html\r\n" + lengthLine(body.size()) +
           keepAliveLines(c) + "\r\n" + body;
}

QByteArray urlErrorPage(const HttpAnswerContext& c, const QByteArray& status, const QByteArray& path,
                        const char* sentence, const QByteArray& extraLines) {
    return errorPage(c, status, "The requested URL " + encodeBody(escapePath(path)) + sentence, extraLines);
}

} // namespace

QByteArray statusLine(const HttpAnswerContext& c, const QByteArray& status) {
    // Never the request's own version text: its bytes are the peer's.
    return (c.versionNumber == 10 ? "HTTP/1.0 " : "HTTP/1.1 ") + status + "\r\n";
}

QByteArray lengthLine(qint64 length) {
    return "Content-Length: " + QByteArray::number(length) + "\r\n";
}

QByteArray keepAliveLines(const HttpAnswerContext& c) {
    QByteArray lines;
    if (c.versionNumber == 11) {
        if (!c.keepAlive)
            lines += "Connection: Close\r\n";
        else if (c.keepAliveRequested)
            lines += "Connection: Keep-Alive\r\n";
    } else if (c.keepAlive) {
        lines += "Connection: Keep-Alive\r\n";
    }
    if (c.keepAlive && c.keepAliveRequested && c.idleTimeoutSec != 0)
        lines += "Keep-Alive: timeout=" + QByteArray::number(c.idleTimeoutSec) +
                 ", max=" + QByteArray::number(c.remainingRequests) + "\r\n";
    return lines;
}

QString escapeHtml(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        char32_t code = it->unicode();
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            code = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        switch (code) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&#34;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            if (code >= 160 && code <= 255)
                out += QLatin1Char('&') + QLatin1String(latin1Entities[code - 160]) + QLatin1Char(';');
            else if (code > 255)
                out += QLatin1String("&#") + QString::number(uint(code)) + QLatin1Char(';');
            else
                out += QChar(code);
        }
    }
    return out;
}

QString decodeText(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString escapePath(const QByteArray& path) {
    QByteArrayView shown = path;
    if (shown.size() > kEchoedPathBytes) {
        // Not inside a UTF-8 character: back over at most 3 of its
        // continuation bytes (10xxxxxx).
        qsizetype cut = kEchoedPathBytes;
        for (int k = 0; k < 3 && (uchar(path[cut]) & 0xc0) == 0x80; ++k)
            --cut;
        shown = shown.first(cut);
    }
    return escapeHtml(decodeText(shown));
}

QByteArray encodeBody(const QString& text) {
    return text.toLocal8Bit();
}

QByteArray page(const HttpAnswerContext& c, const QByteArray& status, const QByteArray& contentType,
                const QByteArray& headerLines, const QByteArray& body) {
    QByteArray out;
    out.reserve(200 + headerLines.size() + body.size());
    out += statusLine(c, status.isEmpty() ? QByteArray("200 OK") : status);
    out += "Content-Type: " + (contentType.isEmpty() ? QByteArray("text/html") : contentType) + "\r\n";
    out += keepAliveLines(c);
    out += lengthLine(body.size());
    out += headerLines;
    out += "\r\n";
    out += body;
    return out;
}

QByteArray accessDenied(const HttpAnswerContext& c, const QByteArray& path, const QByteArray& challengeLines) {
    return urlErrorPage(c, "401 Access Denied", path, " requires authorization.", challengeLines);
}

QByteArray notFound(const HttpAnswerContext& c, const QByteArray& path) {
    return urlErrorPage(c, "404 Not Found", path, " was not found on this server.", QByteArray());
}

QByteArray forbidden(const HttpAnswerContext& c, const QByteArray& path) {
    return urlErrorPage(c, "403 Forbidden", path, " is Forbidden on this server.", QByteArray());
}

QByteArray rangeNotSatisfiable(const HttpAnswerContext& c, const QByteArray& path, qint64 size) {
    return urlErrorPage(c, "416 Requested Range Not Satisfiable", path, " cannot be served in the range asked for.",
                        "Content-Range: bytes */" + QByteArray::number(size) + "\r\n");
}

QByteArray refused(const HttpAnswerContext& c, int status) {
    if (status == 431)
        return errorPage(c, "431 Request Header Fields Too Large",
                         "The request has too many header lines, or too long ones.", QByteArray());
    if (status == 414)
        return errorPage(c, "414 URI Too Long", "The requested URL is too long.", QByteArray());
    return errorPage(c, "400 Bad Request", "The request could not be read.", QByteArray());
}

QByteArray misdirected(const HttpAnswerContext& c) {
    return errorPage(c, "421 Misdirected Request",
                     "This server does not answer to the host name of this address; add the name to the setting "
                     "web_hosts to use it.",
                     QByteArray());
}

QByteArray tooManyRequests(const HttpAnswerContext& c, qint64 retryAfterSec) {
    const QByteArray seconds = QByteArray::number(retryAfterSec);
    return errorPage(c, "429 Too Many Requests",
                     "Too many wrong passwords came from this address; try again in " + seconds + " seconds.",
                     "Retry-After: " + seconds + "\r\n");
}

QByteArray unimplemented(const HttpAnswerContext& c) {
    return statusLine(c, "501 Unimplemented") + "Content-Type: text/plain\r\n" + lengthLine(17) + keepAliveLines(c) +
           "\r\n" + "501 Unimplemented";
}

QByteArray httpDate(const QDateTime& moment) {
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime utc = moment.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    return QByteArray(days[d.dayOfWeek() - 1]) + ", " + QByteArray::number(d.day()).rightJustified(2, '0') + ' ' +
           months[d.month() - 1] + ' ' + QByteArray::number(d.year()).rightJustified(4, '0') + ' ' +
           QByteArray::number(t.hour()).rightJustified(2, '0') + ':' +
           QByteArray::number(t.minute()).rightJustified(2, '0') + ':' +
           QByteArray::number(t.second()).rightJustified(2, '0') + " GMT";
}

QByteArray contentType(const QString& fileName) {
    static const struct {
        const char* ext;
        const char* type;
    } types[] = {
        {"htm", "text/html"},
        {"html", "text/html"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"txt", "text/plain"},
        {"css", "text/css"},
        {"wav", "audio/x-wav"},
        {"ico", "image/x-icon"},
        {"wml", "text/vnd.wap.wml"},
        {"wbmp", "image/vnd.wap.wbmp"},
        {"wmlc", "application/vnd.wap.wmlc"},
        {"wmlscript", "text/vnd.wap.wmlscript"},
        {"wmlscriptc", "application/vnd.wap.wmlscriptc"},
        {"pdf", "application/pdf"},
        {"png", "image/png"},
        {"xml", "application/xml"},
        {"xhtml", "application/xhtml+xml"},
    };
    const QString ext = QFileInfo(fileName).suffix().toLower();
    for (const auto& t : types)
        if (ext == QLatin1String(t.ext))
            return t.type;
    return "application/binary";
}

} // namespace httpanswer

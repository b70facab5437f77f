// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The answer writer: every byte the server sends before a body is made here,
// from plain values, so the wire format is tested without sockets.

// What the keep-alive lines and the status line of one answer depend on.
struct HttpAnswerContext {
    int versionNumber = 11; // 10: HTTP/1.0, else HTTP/1.1
    bool keepAlive = true;
    bool keepAliveRequested = false;
    int idleTimeoutSec = 10;
    int remainingRequests = 99;
};

namespace httpanswer {

// "HTTP/1.0" or "HTTP/1.1" as the request's version number says, a blank
// and the status, CR LF.
QByteArray statusLine(const HttpAnswerContext& c, const QByteArray& status);
// "Content-Length: <length>" CR LF.
QByteArray lengthLine(qint64 length);
// "Connection: ..." and "Keep-Alive: timeout=..., max=..." as the context asks.
QByteArray keepAliveLines(const HttpAnswerContext& c);

// The path written for an HTML page: markup characters and Latin-1 letters
// as entities, characters above 255 as numeric references.
QString escapeHtml(const QString& text);
// Bytes from the wire as text: UTF-8 when they are valid UTF-8, else Latin-1.
QString decodeText(QByteArrayView bytes);
// Bytes of a request path an error page shows at most: the page stays
// small whatever the path (escaped, one byte can take 8 characters).
constexpr qsizetype kEchoedPathBytes = 256;
// The raw request path cut to its first kEchoedPathBytes bytes (not inside
// a UTF-8 character), read as UTF-8 when valid, else as Latin-1, escaped.
QString escapePath(const QByteArray& path);

// A page answer: status (empty: "200 OK"), content type (empty:
// "text/html"), extra complete header lines and the body already encoded.
QByteArray page(const HttpAnswerContext& c, const QByteArray& status, const QByteArray& contentType,
                const QByteArray& headerLines, const QByteArray& body);

QByteArray accessDenied(const HttpAnswerContext& c, const QByteArray& path, const QByteArray& challengeLines);
QByteArray notFound(const HttpAnswerContext& c, const QByteArray& path);
QByteArray forbidden(const HttpAnswerContext& c, const QByteArray& path);
QByteArray unimplemented(const HttpAnswerContext& c);
// The answer to a head the reader refused: 400 Bad Request, 414 URI Too
// Long or 431 Request Header Fields Too Large.
QByteArray refused(const HttpAnswerContext& c, int status);
// A request for a host name this server does not go by: one line naming the
// setting that adds a name.
QByteArray misdirected(const HttpAnswerContext& c);
// An address locked out after wrong passwords, for retryAfterSec seconds.
QByteArray tooManyRequests(const HttpAnswerContext& c, qint64 retryAfterSec);
QByteArray rangeNotSatisfiable(const HttpAnswerContext& c, const QByteArray& path, qint64 size);

// "Thu, 24 Dec 2026 01:39:03 GMT", English names whatever the locale.
QByteArray httpDate(const QDateTime& moment);
// The content type of a file name's lower-cased extension.
QByteArray contentType(const QString& fileName);

// The local 8-bit encoding of answer bodies (the locale's, normally UTF-8).
QByteArray encodeBody(const QString& text);

} // namespace httpanswer

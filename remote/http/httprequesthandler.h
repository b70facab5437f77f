// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/http/httpdocument.h"
#include "remote/http/httprequestreader.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <functional>

// The seam between a connection and what answers it, as qBittorrent's
// Http::IRequestHandler: the connection reads a request, hands it to its
// handler and writes the answer it gets back. The connection owns the bytes
// (the status line's version, the keep-alive lines, HEAD without a body,
// the file's ranges); the handler owns the meaning.

// One complete request head, as its connection read it.
struct HttpRequest {
    HttpRequestHead head;
    QHostAddress peer;
    bool tls = false; // it came over TLS (https)
};

// The answer to one request.
struct HttpResponse {
    enum class Kind {
        Nothing,         // nothing is sent (hgAcceptData)
        Page,            // status, contentType, headerLines and body below (SendAnswer)
        File,            // `file`, whole or the request's ranges; 404 when it cannot be opened
        AccessDenied,    // 401 with challengeLines
        Forbidden,       // 403
        NotFound,        // 404
        NotImplemented,  // 501
        Misdirected,     // 421: a Host this server does not go by
        TooManyRequests, // 429 for retryAfterSec seconds
        BadRequest,      // 400, then the connection closes
    };
    Kind kind = Kind::Nothing;

    // Page: empty status "200 OK", empty content type "text/html";
    // headerLines are complete lines ended by CR LF.
    QByteArray status;
    QByteArray contentType;
    QByteArray headerLines;
    QString body;
    // Page: bytes sent as they are (a picture) in place of `body`, when not null.
    QByteArray bytes;
    HttpFoundFile file;        // File
    QByteArray challengeLines; // AccessDenied: the WWW-Authenticate lines
    qint64 retryAfterSec = 0;  // TooManyRequests

    // Runs once the answer's bytes are handed to the socket, as far as it
    // takes them, before the connection reads on: a remote command's page
    // goes out before the command, which may never return.
    std::function<void()> afterSent;

    static HttpResponse of(Kind kind) {
        HttpResponse r;
        r.kind = kind;
        return r;
    }
    static HttpResponse page(const QByteArray& status, const QByteArray& contentType, const QByteArray& headerLines,
                             const QString& body) {
        HttpResponse r = of(Kind::Page);
        r.status = status;
        r.contentType = contentType;
        r.headerLines = headerLines;
        r.body = body;
        return r;
    }
    static HttpResponse binary(const QByteArray& contentType, const QByteArray& headerLines, const QByteArray& bytes) {
        HttpResponse r = of(Kind::Page);
        r.contentType = contentType;
        r.headerLines = headerLines;
        r.bytes = bytes.isNull() ? QByteArray("") : bytes;
        return r;
    }
};

class HttpRequestHandler {
public:
    virtual ~HttpRequestHandler() = default;
    // Called once for each complete request head, in order; the connection
    // reads no further request meanwhile.
    virtual HttpResponse handleRequest(const HttpRequest& request) = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/http/httpgetflag.h"
#include "remote/http/httprequesthandler.h"

#include <QByteArray>
#include <QJsonObject>
#include <QTimer>

class RemoteHost;

// The JSON API beside the remote pages, for the phone page at "/app" and for
// scripts:
//
//     GET  /api/status          the time, the plan names, the task, the battery
//     POST /api/command/<word>  a word of the command table, carried out once
//                               the answer is sent, as "/command/<word>" is
//     POST /api/cancel          the scheduled task ended
//     POST /api/screenshot      the primary screen now, as image/jpeg; 503
//                               with an error when none can be taken; within
//                               kScreenshotReuseMs of a picture taken, that
//                               picture again
//
// Behind the same authentication as every page. A POST must say it is no
// form: "Content-Type: application/json" or a kApiHeader line, which a page
// of another site can send only after a CORS preflight, and the server
// answers none (OPTIONS is 501); a POST that another site's page made is
// refused as well. Answers are JSON in ASCII (other characters as \u
// escapes), errors {"error": "..."}. The body of a POST is not read.
class RemoteApi {
public:
    explicit RemoteApi(RemoteHost& host);

    // A request under kApiPrefix, authenticated.
    HttpResponse get(const HttpRequest& request);
    HttpResponse post(const HttpRequest& request);

    // The status as GET /api/status answers it.
    QJsonObject status();

    static constexpr char kApiPrefix[] = "/api/";
    // The header a script may send instead of the JSON content type.
    static constexpr char kApiHeader[] = "X-Quellwatt";
    // A POST announcing more body than this is refused (413); none is needed.
    static constexpr qint64 kMaxBody = 4096;
    // A picture holds the program's loop while it is taken (0.18 s on a
    // 7680 x 4320 screen), so one that asks again and again would keep the
    // tray busy: the picture is taken at most once in this time, the
    // requests between answered with it.
    static constexpr int kScreenshotReuseMs = 1000;

private:
    HttpResponse screenshot();

    RemoteHost& m_host;
    QByteArray m_lastJpeg; // the last picture taken, while m_reuse runs
    QTimer m_reuse;
};

// `value` as compact JSON with every character above 0x7F written as a \u
// escape, so that the answer is the same in any 8-bit code page.
QByteArray asciiJson(const QJsonObject& value);

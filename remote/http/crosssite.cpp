// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/crosssite.h"

#include "remote/http/httprequestreader.h"

#include <QUrl>

namespace {

// Scheme, host and port of an Origin or Referer value against the request's
// Host and the connection's scheme (https over TLS, else http).
bool sameOrigin(const QByteArray& url, const QByteArray& host, bool tls) {
    const QString scheme = tls ? QStringLiteral("https") : QStringLiteral("http");
    const int ownPort = tls ? 443 : 80;
    const QUrl from(QString::fromLatin1(url));
    const QUrl self(scheme + QStringLiteral("://") + QString::fromLatin1(host));
    if (host.isEmpty() || !from.isValid() || !self.isValid() || from.scheme() != scheme)
        return false;
    return !from.host().isEmpty() && from.host() == self.host() && from.port(ownPort) == self.port(ownPort) &&
           self.path().isEmpty() && self.userInfo().isEmpty();
}

} // namespace

bool crossSiteRequest(const QByteArrayList& headerLines, bool tls) {
    int count = 0;
    const QByteArray site = headerField(headerLines, "Sec-Fetch-Site", &count).toLower();
    if (count > 0)
        return count > 1 || (site != "same-origin" && site != "none");
    const QByteArray host = headerField(headerLines, "Host");
    for (const char* name : {"Origin", "Referer"}) {
        const QByteArray value = headerField(headerLines, name, &count);
        if (count > 1 || (count == 1 && !sameOrigin(value, host, tls)))
            return true;
    }
    return false;
}

bool sameOriginRequest(const QByteArrayList& headerLines, bool tls) {
    int count = 0;
    const QByteArray site = headerField(headerLines, "Sec-Fetch-Site", &count).toLower();
    if (count == 1 && site == "same-origin")
        return true;
    const QByteArray host = headerField(headerLines, "Host");
    for (const char* name : {"Origin", "Referer"}) {
        const QByteArray value = headerField(headerLines, name, &count);
        if (count == 1 && sameOrigin(value, host, tls))
            return true;
    }
    return false;
}

bool pageNavigation(const QByteArrayList& headerLines) {
    if (headerField(headerLines, "Sec-Fetch-Mode").toLower() == "navigate")
        return true;
    // Every Accept line: a list of media ranges, each with its parameters.
    for (const QByteArray& line : headerLines) {
        if (line.size() < 7 || QByteArrayView(line).first(7).compare("Accept:", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& range : line.mid(7).split(','))
            if (range.split(';').first().trimmed().toLower() == "text/html")
                return true;
    }
    return false;
}

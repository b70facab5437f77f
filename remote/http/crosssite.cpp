// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/crosssite.h"

#include "remote/http/httprequestreader.h"

#include <QUrl>

namespace {

// Scheme, host and port of an Origin or Referer value against the request's
// Host; the server speaks plain HTTP only.
bool sameOrigin(const QByteArray& url, const QByteArray& host) {
    const QUrl from(QString::fromLatin1(url));
    const QUrl self(QStringLiteral("http://") + QString::fromLatin1(host));
    if (host.isEmpty() || !from.isValid() || !self.isValid() || from.scheme() != QLatin1String("http"))
        return false;
    return !from.host().isEmpty() && from.host() == self.host() && from.port(80) == self.port(80) &&
           self.path().isEmpty() && self.userInfo().isEmpty();
}

} // namespace

bool crossSiteRequest(const QByteArrayList& headerLines) {
    int count = 0;
    const QByteArray site = headerField(headerLines, "Sec-Fetch-Site", &count).toLower();
    if (count > 0)
        return count > 1 || (site != "same-origin" && site != "none");
    const QByteArray host = headerField(headerLines, "Host");
    for (const char* name : {"Origin", "Referer"}) {
        const QByteArray value = headerField(headerLines, name, &count);
        if (count > 1 || (count == 1 && !sameOrigin(value, host)))
            return true;
    }
    return false;
}

bool sameOriginRequest(const QByteArrayList& headerLines) {
    int count = 0;
    const QByteArray site = headerField(headerLines, "Sec-Fetch-Site", &count).toLower();
    if (count == 1 && site == "same-origin")
        return true;
    const QByteArray host = headerField(headerLines, "Host");
    for (const char* name : {"Origin", "Referer"}) {
        const QByteArray value = headerField(headerLines, name, &count);
        if (count == 1 && sameOrigin(value, host))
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

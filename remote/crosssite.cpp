#include "remote/crosssite.h"

#include "remote/httprequestreader.h"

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

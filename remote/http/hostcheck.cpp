// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/hostcheck.h"

#include "remote/http/httprequestreader.h"

#include <QHostAddress>
#include <QHostInfo>

namespace {

// A reg-name of RFC 3986, 3.2.2: unreserved, percent escapes, sub-delims.
bool regNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("-._~%!$&'()*+,;=").contains(c);
}

// A name as compared: lower-case, without the dot of an absolute name.
QString comparable(QString name) {
    name = name.toLower();
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name;
}

QStringList namesOf(const QString& hostName, const QString& domain) {
    const QString full = comparable(hostName);
    const QString bare = full.section(QLatin1Char('.'), 0, 0);
    QStringList names;
    if (bare.isEmpty())
        return names;
    names << bare << bare + QStringLiteral(".local");
    if (full != bare)
        names << full;
    const QString d = comparable(domain);
    if (!d.isEmpty() && !names.contains(bare + QLatin1Char('.') + d))
        names << bare + QLatin1Char('.') + d;
    return names;
}

} // namespace

HostCheck::HostCheck() : HostCheck(QHostInfo::localHostName(), QHostInfo::localDomainName()) {}

HostCheck::HostCheck(const QString& hostName, const QString& domain) : m_ownNames(namesOf(hostName, domain)) {}

QString HostCheck::hostOf(const QByteArray& value) {
    QByteArrayView host = value;
    QByteArrayView port;
    if (host.startsWith('[')) {
        const qsizetype close = host.indexOf(']');
        if (close < 0)
            return QString();
        port = host.sliced(close + 1);
        host = host.sliced(1, close - 1);
        QHostAddress address;
        if (!address.setAddress(QString::fromLatin1(host)) || address.protocol() != QAbstractSocket::IPv6Protocol)
            return QString();
        if (!port.isEmpty() && !port.startsWith(':'))
            return QString();
    } else {
        const qsizetype colon = host.indexOf(':');
        if (colon >= 0) {
            port = host.sliced(colon);
            host = host.first(colon);
        }
        for (char c : host)
            if (!regNameChar(c))
                return QString();
    }
    if (!port.isEmpty()) {
        port = port.sliced(1);
        if (port.size() > 5)
            return QString();
        for (char c : port)
            if (c < '0' || c > '9')
                return QString();
    }
    return comparable(QString::fromLatin1(host));
}

HostVerdict HostCheck::verdict(const QByteArrayList& headerLines, int versionNumber, const QString& webHosts) const {
    int count = 0;
    const QByteArray value = headerField(headerLines, "Host", &count);
    if (count == 0)
        return versionNumber == 10 ? HostVerdict::Served : HostVerdict::Bad;
    if (count > 1)
        return HostVerdict::Bad;
    const QString host = hostOf(value);
    if (host.isEmpty())
        return HostVerdict::Bad;
    // A literal address is no name a page can have: browsers read a host
    // that ends in a number as an IPv4 address.
    QHostAddress address;
    if (address.setAddress(host) || host == QLatin1String("localhost") || m_ownNames.contains(host))
        return HostVerdict::Served;
    for (const QString& name : webHosts.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString allowed = hostOf(name.trimmed().toLatin1());
        if (!allowed.isEmpty() && allowed == host)
            return HostVerdict::Served;
    }
    return HostVerdict::Misdirected;
}

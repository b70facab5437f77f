// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httpauthenticator.h"

#include "core/daycount.h"
#include "core/localtime.h"
#include "remote/http/httpanswer.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRandomGenerator>

#include <cmath>
#include <cstring>

namespace {

QByteArray md5(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}
QByteArray md5Hex(const QByteArray& data) {
    return md5(data).toHex();
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The name=value list of Digest credentials (RFC 2617, 3.2.2). Names are
// matched case-insensitively; a value is a token or a quoted string. A
// malformed list, or a name given twice, is refused as a whole: two values
// for one name leave it open which one the client meant.
bool parseDigestParams(const QByteArray& text, QHash<QByteArray, QByteArray>& params) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (;;) {
        while (i < n && (isBlank(text[i]) || text[i] == ','))
            ++i;
        if (i == n)
            return true;
        const qsizetype nameStart = i;
        while (i < n && text[i] != '=' && text[i] != ',' && !isBlank(text[i]))
            ++i;
        const QByteArray name = text.mid(nameStart, i - nameStart).toLower();
        while (i < n && isBlank(text[i]))
            ++i;
        if (name.isEmpty() || i == n || text[i] != '=')
            return false;
        ++i;
        while (i < n && isBlank(text[i]))
            ++i;
        QByteArray value;
        if (i < n && text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < n)
                    value += text[i++];
                else
                    value += c;
            }
            if (!closed)
                return false;
        } else {
            const qsizetype valueStart = i;
            while (i < n && text[i] != ',' && !isBlank(text[i]))
                ++i;
            value = text.mid(valueStart, i - valueStart);
        }
        if (params.contains(name))
            return false;
        params.insert(name, value);
        while (i < n && isBlank(text[i]))
            ++i;
        if (i < n && text[i] != ',')
            return false;
    }
}

bool startsWithScheme(const QByteArray& value, const char* scheme) {
    const qsizetype n = qsizetype(std::strlen(scheme));
    return value.size() >= n && QByteArrayView(value).first(n).compare(scheme, Qt::CaseInsensitive) == 0;
}

QByteArray timeBytes(double t) {
    // Little-endian IEEE-754, whatever the machine's byte order.
    quint64 bits;
    std::memcpy(&bits, &t, sizeof bits);
    QByteArray out(8, '\0');
    for (int i = 0; i < 8; ++i)
        out[i] = char((bits >> (8 * i)) & 0xff);
    return out;
}

double timeFromBytes(const QByteArray& bytes) {
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= quint64(quint8(bytes[i])) << (8 * i);
    double t;
    std::memcpy(&t, &bits, sizeof t);
    return t;
}

// The hash part of a nonce: it binds the issue time (8 bytes) and the
// opaque to the server secret and the realm.
QByteArray nonceHash(const QByteArray& secret, const QString& realm, const QByteArray& time, const QByteArray& opaque) {
    return md5(secret + realm.toLocal8Bit() + time + opaque);
}

} // namespace

QByteArray digestResponse(const DigestInput& in) {
    const QByteArray a1 = in.username + ':' + in.realm + ':' + in.password;
    const QByteArray ha1 = in.algorithm.compare("md5-sess", Qt::CaseInsensitive) == 0
                               ? md5Hex(md5(a1) + ':' + in.nonce + ':' + in.cnonce)
                               : md5Hex(a1);
    const QByteArray ha2 = in.qop == "auth-int" ? md5Hex(in.method + ':' + in.uri + ':' + md5Hex(QByteArray()))
                                                : md5Hex(in.method + ':' + in.uri);
    return in.hasQop ? md5Hex(ha1 + ':' + in.nonce + ':' + in.nc + ':' + in.cnonce + ':' + in.qop + ':' + ha2)
                     : md5Hex(ha1 + ':' + in.nonce + ':' + ha2);
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::max(a.size(), b.size());
    unsigned diff = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? uchar(a[i]) : 0;
        const unsigned char y = i < b.size() ? uchar(b[i]) : 0;
        diff |= unsigned(x ^ y);
    }
    return diff == 0;
}

HttpAuthenticator::HttpAuthenticator() : m_clock([] { return currentLocalDateTime(); }) {
    newSecret();
}

void HttpAuthenticator::newSecret() {
    m_nonceUses.clear();
    m_secret = QByteArray(8, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(m_secret.data()), 2);
}

QByteArray HttpAuthenticator::makeNonce(double issueTime, const QByteArray& opaque) const {
    const QByteArray t = timeBytes(issueTime);
    return (t + nonceHash(m_secret, authRealm, t, opaque)).toBase64();
}

QByteArray HttpAuthenticator::digestChallenge(bool stale) const {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray opaque(34, '\0');
    for (char& c : opaque)
        c = alphabet[QRandomGenerator::system()->bounded(62)];
    const char* qop = authDigestMethod == daAuth      ? "auth"
                      : authDigestMethod == daAuthInt ? "auth-int"
                                                      : "auth,auth-int";
    QByteArray challenge = "Digest realm=\"" + authRealm.toLocal8Bit() + "\", qop=\"" + qop + "\", nonce=\"" +
                           makeNonce(toDayCount(m_clock()), opaque) + "\", opaque=\"" + opaque + "\"";
    if (stale)
        challenge += ", stale=\"true\"";
    return challenge;
}

QByteArray HttpAuthenticator::challengeLines(const HttpAuthResult& result) const {
    QByteArray lines;
    if (result.offerDigest && offerDigest)
        lines += "WWW-Authenticate: " + digestChallenge(result.stale) + "\r\n";
    if (result.offerBasic && offerBasic)
        lines += "WWW-Authenticate: Basic Realm=\"" + authRealm.toLocal8Bit() + "\"\r\n";
    return lines;
}

HttpAuthResult HttpAuthenticator::authenticate(const QByteArray& authorization, const QByteArray& method,
                                               const QByteArray& target, const PasswordLookup& lookup) {
    HttpAuthResult r;
    r.offerBasic = offerBasic;
    r.offerDigest = offerDigest;
    if (authorization.size() <= 4)
        return r;
    if (offerBasic && startsWithScheme(authorization, "basic ")) {
        r.offerDigest = false;
        r.authenticated = checkBasic(authorization.mid(6), lookup, r);
    } else if (offerDigest && startsWithScheme(authorization, "digest ")) {
        r.offerBasic = false;
        r.authenticated = checkDigest(authorization.mid(7), method, target, lookup, r);
    } else {
        return r;
    }
    r.failed = !r.authenticated && !r.stale;
    return r;
}

bool HttpAuthenticator::checkBasic(const QByteArray& credentials, const PasswordLookup& lookup,
                                   HttpAuthResult& r) const {
    const auto decoded = QByteArray::fromBase64Encoding(credentials.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return false;
    const QByteArray& text = decoded.decoded;
    const qsizetype colon = text.indexOf(':');
    r.authUserName = httpanswer::decodeText(colon < 0 ? text : text.left(colon));
    r.authPassword = colon < 0 ? QString() : httpanswer::decodeText(text.mid(colon + 1));
    std::optional<QString> password;
    lookup(r.authUserName, password);
    return password && constantTimeEquals(password->toUtf8(), r.authPassword.toUtf8());
}

bool HttpAuthenticator::checkDigest(const QByteArray& credentials, const QByteArray& method, const QByteArray& target,
                                    const PasswordLookup& lookup, HttpAuthResult& r) {
    QHash<QByteArray, QByteArray> p;
    if (!parseDigestParams(credentials, p))
        return false;
    if (!p.contains("username") || !p.contains("realm") || !p.contains("nonce"))
        return false;
    const bool hasQop = p.contains("qop");
    if (hasQop && (!p.contains("cnonce") || !p.contains("nc")))
        return false;
    // The realm is ours, not one the client chose; the qop one this server
    // knows how to check (RFC 7616, 3.4: one of those it offered).
    if (p.value("realm") != authRealm.toLocal8Bit())
        return false;
    if (hasQop && p.value("qop") != "auth" && p.value("qop") != "auth-int")
        return false;
    const QByteArray nonce = p.value("nonce");
    const auto decoded = QByteArray::fromBase64Encoding(nonce, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 24)
        return false;
    const double issued = timeFromBytes(decoded.decoded.left(8));
    const double now = toDayCount(m_clock());
    const double startOfYear100 = toDayCount(QDate(100, 1, 1), QTime(0, 0));
    if (!(issued > startOfYear100) || issued > now)
        return false;
    // Only nonces this server issued: their hash part binds the issue time
    // and the opaque the client echoes to this run's secret.
    if (!p.contains("opaque") ||
        !constantTimeEquals(decoded.decoded.mid(8),
                            nonceHash(m_secret, authRealm, decoded.decoded.left(8), p.value("opaque"))))
        return false;
    // The credentials must be for this very request, not replayed onto
    // another path (RFC 2617, 3.2.2.5).
    const QByteArray uri = p.value("uri");
    if (uri != target)
        return false;

    const QByteArray user = p.value("username");
    r.authUserName = httpanswer::decodeText(user);
    std::optional<QString> password;
    lookup(r.authUserName, password);
    if (!password || password->isEmpty())
        return false;

    DigestInput in;
    in.method = method;
    in.username = user;
    in.realm = p.value("realm");
    in.password = password->toLocal8Bit();
    in.nonce = nonce;
    in.uri = uri;
    in.hasQop = hasQop;
    in.qop = p.value("qop");
    in.nc = p.value("nc");
    in.cnonce = p.value("cnonce");
    in.algorithm = p.value("algorithm", "MD5");
    const QByteArray expected = digestResponse(in);
    if (!constantTimeEquals(p.value("response"), expected))
        return false;
    if (now > issued + authDigestNonceLifeTimeMin / 1440.0) {
        r.stale = true;
        return false;
    }
    // A captured header sent again. Marked stale, so that a real client that
    // lost count gets a fresh nonce without asking its user; it tells one
    // who replays nothing new.
    if (!takeNonceCount(nonce, issued, now, hasQop, in.nc)) {
        r.stale = true;
        return false;
    }
    return true;
}

bool HttpAuthenticator::takeNonceCount(const QByteArray& nonce, double issued, double now, bool hasQop,
                                       const QByteArray& nc) {
    qint64 count = -1;
    if (hasQop) {
        bool ok = false;
        count = nc.size() <= 8 ? qint64(nc.toUInt(&ok, 16)) : 0;
        if (!ok)
            return false;
    }
    // Nonces past their minute are refused as stale before this: their
    // counts are no longer needed. Only admitted responses come here, so the
    // table holds what the right password made within one minute.
    const double lifetime = authDigestNonceLifeTimeMin / 1440.0;
    if (m_nonceUses.size() >= 1024) {
        for (auto it = m_nonceUses.begin(); it != m_nonceUses.end();)
            it = now > it->issued + lifetime ? m_nonceUses.erase(it) : std::next(it);
    }
    auto it = m_nonceUses.find(nonce);
    if (it == m_nonceUses.end()) {
        m_nonceUses.insert(nonce, {issued, count, 1});
        return true;
    }
    // Without qop a nonce is good for one response only.
    if (count < 0)
        return false;
    if (count > it->highestCount) {
        const qint64 ahead = count - it->highestCount;
        it->admitted = ahead >= kCountWindow ? 1 : (it->admitted << ahead) | 1;
        it->highestCount = count;
        return true;
    }
    const qint64 behind = it->highestCount - count;
    if (behind >= kCountWindow)
        return false;
    const quint64 bit = quint64(1) << behind;
    if ((it->admitted & bit) != 0)
        return false;
    it->admitted |= bit;
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httpauthenticator.h"

#include "core/daycount.h"
#include "core/localtime.h"
#include "remote/http/httpanswer.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRandomGenerator>
#include <QVarLengthArray>

#include <cmath>
#include <cstring>

namespace {

// Lower-case hex of the hash's result, written into `out` (32 characters).
void hexOf(const QCryptographicHash& hash, char* out) {
    static const char digits[] = "0123456789abcdef";
    const QByteArrayView digest = hash.resultView();
    for (qsizetype i = 0; i < digest.size(); ++i) {
        out[2 * i] = digits[uchar(digest[i]) >> 4];
        out[2 * i + 1] = digits[uchar(digest[i]) & 15];
    }
}

// The MD5 of the parts one after another, as lower-case hex into `out`.
void md5HexOf(std::initializer_list<QByteArrayView> parts, char* out) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (QByteArrayView part : parts)
        hash.addData(part);
    hexOf(hash, out);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The Digest parameters this server reads, as views into the credentials
// (or into `unescaped` for a quoted value with backslashes); a null view is
// a parameter that is not there.
struct DigestParams {
    QByteArrayView username, realm, nonce, uri, response, opaque, cnonce, qop, nc, algorithm;
    QByteArray unescaped[10];
};

// The name=value list of Digest credentials (RFC 2617, 3.2.2). Names are
// matched case-insensitively; a value is a token or a quoted string. A
// malformed list, or a name given twice, is refused as a whole: two values
// for one name leave it open which one the client meant.
bool parseDigestParams(QByteArrayView text, DigestParams& params) {
    static constexpr const char* kNames[] = {"username", "realm",  "nonce", "uri", "response",
                                             "opaque",   "cnonce", "qop",   "nc",  "algorithm"};
    QByteArrayView* fields[] = {&params.username, &params.realm,  &params.nonce, &params.uri, &params.response,
                                &params.opaque,   &params.cnonce, &params.qop,   &params.nc,  &params.algorithm};
    QVarLengthArray<QByteArrayView, 8> otherNames;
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
        const QByteArrayView name = text.sliced(nameStart, i - nameStart);
        while (i < n && isBlank(text[i]))
            ++i;
        if (name.isEmpty() || i == n || text[i] != '=')
            return false;
        ++i;
        while (i < n && isBlank(text[i]))
            ++i;
        QByteArrayView value;
        QByteArray unescaped;
        bool escaped = false;
        if (i < n && text[i] == '"') {
            const qsizetype valueStart = ++i;
            bool closed = false;
            while (i < n) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < n) {
                    if (!escaped)
                        unescaped = text.sliced(valueStart, i - 1 - valueStart).toByteArray();
                    escaped = true;
                    unescaped += text[i++];
                } else if (escaped) {
                    unescaped += c;
                }
            }
            if (!closed)
                return false;
            // Not null even when empty: the parameter is there.
            value = escaped ? QByteArrayView() : text.sliced(valueStart, i - 1 - valueStart);
        } else {
            const qsizetype valueStart = i;
            while (i < n && text[i] != ',' && !isBlank(text[i]))
                ++i;
            value = text.sliced(valueStart, i - valueStart);
        }
        int known = -1;
        for (int k = 0; k < 10 && known < 0; ++k)
            if (name.compare(kNames[k], Qt::CaseInsensitive) == 0)
                known = k;
        if (known >= 0) {
            if (!fields[known]->isNull())
                return false;
            if (escaped) {
                params.unescaped[known] = unescaped.isNull() ? QByteArray("") : unescaped;
                value = params.unescaped[known];
            }
            *fields[known] = value;
        } else {
            for (QByteArrayView other : otherNames)
                if (other.compare(name, Qt::CaseInsensitive) == 0)
                    return false;
            otherNames.append(name);
        }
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
QByteArray nonceHash(const QByteArray& secret, QByteArrayView realm, QByteArrayView time, QByteArrayView opaque) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(secret);
    hash.addData(realm);
    hash.addData(time);
    hash.addData(opaque);
    return hash.result();
}

// The values a Digest response is computed from, as views.
struct DigestViews {
    QByteArrayView method, username, realm, password, nonce, uri, qop, nc, cnonce, algorithm;
    bool hasQop = false;
};

// The expected response (RFC 2617, 3.2.2.1), lower-case hex into `out` (32
// characters): each hash over its parts as they stand, nothing joined first.
void digestResponseInto(const DigestViews& in, char* out) {
    char ha1[32], ha2[32];
    if (in.algorithm.compare("md5-sess", Qt::CaseInsensitive) == 0) {
        QCryptographicHash a1(QCryptographicHash::Md5);
        for (QByteArrayView part : {in.username, QByteArrayView(":"), in.realm, QByteArrayView(":"), in.password})
            a1.addData(part);
        md5HexOf({a1.resultView(), ":", in.nonce, ":", in.cnonce}, ha1);
    } else {
        md5HexOf({in.username, ":", in.realm, ":", in.password}, ha1);
    }
    if (in.qop == "auth-int") {
        char empty[32];
        md5HexOf({}, empty);
        md5HexOf({in.method, ":", in.uri, ":", QByteArrayView(empty, 32)}, ha2);
    } else {
        md5HexOf({in.method, ":", in.uri}, ha2);
    }
    const QByteArrayView h1(ha1, 32), h2(ha2, 32);
    if (in.hasQop)
        md5HexOf({h1, ":", in.nonce, ":", in.nc, ":", in.cnonce, ":", in.qop, ":", h2}, out);
    else
        md5HexOf({h1, ":", in.nonce, ":", h2}, out);
}

} // namespace

QByteArray digestResponse(const DigestInput& in) {
    QByteArray out(32, Qt::Uninitialized);
    digestResponseInto({in.method, in.username, in.realm, in.password, in.nonce, in.uri, in.qop, in.nc, in.cnonce,
                        in.algorithm, in.hasQop},
                       out.data());
    return out;
}

bool constantTimeEquals(QByteArrayView a, QByteArrayView b) {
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
    return (t + nonceHash(m_secret, authRealm.toLocal8Bit(), t, opaque)).toBase64();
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
    DigestParams p;
    if (!parseDigestParams(credentials, p))
        return false;
    if (p.username.isNull() || p.realm.isNull() || p.nonce.isNull())
        return false;
    const bool hasQop = !p.qop.isNull();
    if (hasQop && (p.cnonce.isNull() || p.nc.isNull()))
        return false;
    // The realm is ours, not one the client chose; the qop one this server
    // knows how to check (RFC 7616, 3.4: one of those it offered).
    const QByteArray realm = authRealm.toLocal8Bit();
    if (p.realm != realm)
        return false;
    if (hasQop && p.qop != "auth" && p.qop != "auth-int")
        return false;
    const QByteArray nonce = p.nonce.toByteArray();
    const auto decoded = QByteArray::fromBase64Encoding(nonce, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 24)
        return false;
    const QByteArrayView issueBytes = QByteArrayView(decoded.decoded).first(8);
    const double issued = timeFromBytes(decoded.decoded);
    const double now = toDayCount(m_clock());
    static const double startOfYear100 = toDayCount(QDate(100, 1, 1), QTime(0, 0));
    if (!(issued > startOfYear100) || issued > now)
        return false;
    // Only nonces this server issued: their hash part binds the issue time
    // and the opaque the client echoes to this run's secret.
    if (p.opaque.isNull() || !constantTimeEquals(QByteArrayView(decoded.decoded).sliced(8),
                                                 nonceHash(m_secret, realm, issueBytes, p.opaque)))
        return false;
    // The credentials must be for this very request, not replayed onto
    // another path (RFC 2617, 3.2.2.5).
    if (p.uri != target)
        return false;

    r.authUserName = httpanswer::decodeText(p.username.toByteArray());
    std::optional<QString> password;
    lookup(r.authUserName, password);
    if (!password || password->isEmpty())
        return false;

    const QByteArray password8 = password->toLocal8Bit();
    // A missing algorithm means MD5.
    const DigestViews in{
        method, p.username, p.realm, password8, p.nonce,
        p.uri,  p.qop,      p.nc,    p.cnonce,  p.algorithm.isNull() ? QByteArrayView("MD5") : p.algorithm,
        hasQop};
    char expected[32];
    digestResponseInto(in, expected);
    if (!constantTimeEquals(p.response.isNull() ? QByteArrayView("") : p.response, QByteArrayView(expected, 32)))
        return false;
    if (now > issued + authDigestNonceLifeTimeMin / 1440.0) {
        r.stale = true;
        return false;
    }
    // A captured header sent again. Marked stale, so that a real client that
    // lost count gets a fresh nonce without asking its user; it tells one
    // who replays nothing new.
    if (!takeNonceCount(nonce, issued, now, hasQop, p.nc)) {
        r.stale = true;
        return false;
    }
    return true;
}

bool HttpAuthenticator::takeNonceCount(const QByteArray& nonce, double issued, double now, bool hasQop,
                                       QByteArrayView nc) {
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

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// HTTP Basic and Digest authentication (RFC 2617) against one user name and
// password, asked for per request through a look-up.

// The schemes offered are HttpAuthenticator's offerBasic and offerDigest.
enum DigestQop { daAuth, daAuthInt, daBoth }; // (TAuthDigestMethod)

// The outcome for one request.
struct HttpAuthResult {
    bool authenticated = false;
    bool stale = false; // the 401 that follows carries stale="true"
    // Credentials of an offered scheme that are wrong (not merely stale): a
    // password tried and refused, counted against the peer's address.
    bool failed = false;
    bool offerBasic = true;
    bool offerDigest = true;
    QString authUserName;
    QString authPassword; // Basic only; never logged
};

// The values a Digest response is computed from, as the client sent them.
struct DigestInput {
    QByteArray method, username, realm, password, nonce, uri, qop, nc, cnonce, algorithm;
    bool hasQop = false;
};

// The response a client with the right password sends (RFC 2617, 3.2.2.1):
// lower-case hex; MD5 and "md5-sess"; qop "auth" and "auth-int" (empty body).
QByteArray digestResponse(const DigestInput& in);

class HttpAuthenticator {
public:
    // Gets the user name of the credentials; sets the password of that user,
    // or leaves it empty (no value) so that the request is refused.
    using PasswordLookup = std::function<void(const QString& user, std::optional<QString>& password)>;
    // The current local date and time (tests set their own).
    using Clock = std::function<QDateTime()>;

    bool offerBasic = true;
    bool offerDigest = true;
    QString authRealm = QStringLiteral("Quellwatt");
    DigestQop authDigestMethod = daAuth;
    int authDigestNonceLifeTimeMin = 1;

    HttpAuthenticator();

    // Draws a new server secret (at every start of the server).
    void newSecret();
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // method and target as in the request line (target with its query).
    // A Digest response admitted once is not admitted again: each nonce
    // count (nc) is admitted once per nonce, in any order within the
    // kCountWindow counts below the highest admitted (an anti-replay window
    // as IPsec's, RFC 4303, 3.4.3), since a browser's parallel connections
    // deliver its counts out of order.
    HttpAuthResult authenticate(const QByteArray& authorization, const QByteArray& method, const QByteArray& target,
                                const PasswordLookup& lookup);

    // The WWW-Authenticate lines of a 401 after `result`, each ended by CR LF;
    // a Digest challenge is built anew every time.
    QByteArray challengeLines(const HttpAuthResult& result) const;

    // Pieces, public for tests; issueTime is a day count (toDayCount).
    QByteArray digestChallenge(bool stale) const;
    QByteArray makeNonce(double issueTime, const QByteArray& opaque) const;

private:
    bool checkBasic(const QByteArray& credentials, const PasswordLookup& lookup, HttpAuthResult& r) const;
    bool checkDigest(const QByteArray& credentials, const QByteArray& method, const QByteArray& target,
                     const PasswordLookup& lookup, HttpAuthResult& r);
    // Records the nonce count of an admitted response; false for a repeat.
    bool takeNonceCount(const QByteArray& nonce, double issued, double now, bool hasQop, QByteArrayView nc);

    QByteArray m_secret;
    Clock m_clock;
    static constexpr qint64 kCountWindow = 64;
    // The highest nonce count admitted per nonce, while the nonce is fresh
    // (-1: admitted without qop, once), and which of the kCountWindow counts
    // up to it were admitted (bit i: highestCount - i).
    struct NonceUse {
        double issued;
        qint64 highestCount;
        quint64 admitted;
    };
    QHash<QByteArray, NonceUse> m_nonceUses;
};

// Equal contents, in a time that does not depend on where they differ.
bool constantTimeEquals(QByteArrayView a, QByteArrayView b);

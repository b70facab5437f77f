// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/daycount.h"
#include "remote/http/httpauthenticator.h"
#include "tests/remote/testlist.h"

#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace {

HttpAuthenticator::PasswordLookup account(const QString& user, const QString& pass) {
    return [user, pass](const QString& name, std::optional<QString>& password) {
        if (name == user)
            password = pass;
    };
}

QHash<QByteArray, QByteArray> challengeParams(const QByteArray& lines) {
    QHash<QByteArray, QByteArray> p;
    static const QRegularExpression param(QStringLiteral("(\\w+)=\"([^\"]*)\""));
    const QString digest = QString::fromLatin1(lines.split('\n').first());
    for (auto it = param.globalMatch(digest); it.hasNext();) {
        const auto m = it.next();
        p.insert(m.captured(1).toLatin1(), m.captured(2).toLatin1());
    }
    return p;
}

// What a client puts in its Authorization header for a challenge.
struct DigestClient {
    QByteArray user = "zol", password = "kelp", method = "GET", uri = "/command/sleep";
    QByteArray realm, nonce, opaque, qop = "auth", nc = "00000001", cnonce = "0a4f113b", algorithm;
    bool sendQop = true;
    QByteArray extra; // appended parameters

    explicit DigestClient(const QByteArray& challenge) {
        const auto p = challengeParams(challenge);
        realm = p.value("realm");
        nonce = p.value("nonce");
        opaque = p.value("opaque");
    }
    QByteArray header() const {
        DigestInput in{method, user, realm, password, nonce,
                       uri,    qop,  nc,    cnonce,   algorithm.isEmpty() ? QByteArray("MD5") : algorithm,
                       sendQop};
        QByteArray h = "Digest username=\"" + user + "\", realm=\"" + realm + "\", nonce=\"" + nonce + "\", uri=\"" +
                       uri + "\", response=\"" + digestResponse(in) + "\"";
        if (!opaque.isNull())
            h += ", opaque=\"" + opaque + "\"";
        if (sendQop)
            h += ", qop=" + qop + ", nc=" + nc + ", cnonce=\"" + cnonce + "\"";
        if (!algorithm.isEmpty())
            h += ", algorithm=" + algorithm;
        return h + extra;
    }
};

} // namespace

// Basic and Digest authentication: the RFC examples, the challenge's form,
// and what admits or refuses a request.
class TestHttpAuth : public QObject {
    Q_OBJECT

    QDateTime m_now = QDateTime(QDate(2026, 12, 24), QTime(10, 0, 0));

    void useClock(HttpAuthenticator& auth) {
        auth.setClock([this] { return m_now; });
    }

private slots:
    void rfcExamples_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("realm");
        QTest::addColumn<QByteArray>("nonce");
        QTest::addColumn<QByteArray>("cnonce");
        QTest::addColumn<QByteArray>("response");
        QTest::newRow("RFC 2617 3.5") << QByteArray("Mufasa") << QByteArray("Circle Of Life")
                                      << QByteArray("testrealm@host.com")
                                      << QByteArray("dcd98b7102dd2f0e8b11d0f600bfb0c093") << QByteArray("0a4f113b")
                                      << QByteArray("6629fae49393a05397450978507c4ef1");
        QTest::newRow("RFC 7616 3.9.1 MD5")
            << QByteArray("Mufasa") << QByteArray("Circle of Life") << QByteArray("http-auth@example.org")
            << QByteArray("7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v")
            << QByteArray("f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ")
            << QByteArray("8ca523f5e9506fed4657c9700eebdbec");
    }

    void rfcExamples() {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, realm);
        QFETCH(QByteArray, nonce);
        QFETCH(QByteArray, cnonce);
        QFETCH(QByteArray, response);
        DigestInput in{"GET", user, realm, password, nonce, "/dir/index.html", "auth", "00000001", cnonce, "MD5", true};
        QCOMPARE(digestResponse(in), response);
    }

    void challengeForm() {
        HttpAuthenticator auth;
        const HttpAuthResult none = auth.authenticate({}, "GET", "/", account("zol", "kelp"));
        QVERIFY(!none.authenticated);
        const QByteArray first = auth.challengeLines(none);
        const QByteArray second = auth.challengeLines(none);
        static const QRegularExpression form(QStringLiteral(
            "^WWW-Authenticate: Digest realm=\"Quellwatt\", qop=\"auth\", nonce=\"([A-Za-z0-9+/]{32})\", "
            "opaque=\"([A-Za-z0-9]{34})\"\r\nWWW-Authenticate: Basic Realm=\"Quellwatt\"\r\n$"));
        const auto a = form.match(QString::fromLatin1(first));
        const auto b = form.match(QString::fromLatin1(second));
        QVERIFY2(a.hasMatch(), first.constData());
        QVERIFY2(b.hasMatch(), second.constData());
        QVERIFY(a.captured(1) != b.captured(1));
        QVERIFY(a.captured(2) != b.captured(2));
    }

    void nonceCarriesIssueTime() {
        HttpAuthenticator auth;
        useClock(auth);
        const QByteArray nonce = challengeParams(auth.digestChallenge(false)).value("nonce");
        const QByteArray bytes = QByteArray::fromBase64(nonce);
        QCOMPARE(bytes.size(), 24);
        double t;
        std::memcpy(&t, bytes.constData(), 8); // little-endian machine
        QCOMPARE(t, toDayCount(m_now));
    }

    void digest_data() {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<bool>("stale");
        QTest::newRow("good") << "good" << true << false;
        QTest::newRow("md5-sess") << "md5-sess" << true << false;
        QTest::newRow("auth-int") << "auth-int" << true << false;
        QTest::newRow("without qop") << "no qop" << true << false;
        QTest::newRow("59 seconds old") << "59s" << true << false;
        QTest::newRow("61 seconds old is stale") << "61s" << false << true;
        QTest::newRow("stale and wrong password") << "61s wrong" << false << false;
        QTest::newRow("wrong password") << "wrong password" << false << false;
        QTest::newRow("user name case") << "user case" << false << false;
        QTest::newRow("nonce from the future") << "future" << false << false;
        QTest::newRow("nonce of 23 bytes") << "short nonce" << false << false;
        QTest::newRow("nonce of another server") << "forged" << false << false;
        QTest::newRow("opaque changed") << "opaque changed" << false << false;
        QTest::newRow("opaque missing") << "opaque missing" << false << false;
        QTest::newRow("replayed onto another path") << "other uri" << false << false;
        QTest::newRow("qop without nc") << "no nc" << false << false;
        QTest::newRow("username missing") << "no username" << false << false;
        QTest::newRow("response given twice") << "repeated" << false << false;
        QTest::newRow("unterminated quote") << "unterminated" << false << false;
        QTest::newRow("empty configured password") << "empty password" << false << false;
        QTest::newRow("non-ASCII user name") << "non-ascii" << false << false;
        QTest::newRow("realm chosen by the client") << "own realm" << false << false;
        QTest::newRow("unknown qop") << "unknown qop" << false << false;
        QTest::newRow("a quoted pair in the cnonce") << "escaped cnonce" << true << false;
        QTest::newRow("names in capitals") << "capitals" << true << false;
        QTest::newRow("another parameter, unknown") << "unknown once" << true << false;
        QTest::newRow("an unknown parameter twice") << "unknown twice" << false << false;
        QTest::newRow("an empty quoted response") << "empty response" << false << false;
    }

    void digest() {
        QFETCH(QString, variant);
        QFETCH(bool, authenticated);
        QFETCH(bool, stale);
        HttpAuthenticator auth;
        useClock(auth);
        const QDateTime issued = m_now;
        DigestClient client(auth.digestChallenge(false));
        QByteArray target = client.uri;
        QString configured = QStringLiteral("kelp");

        if (variant == "md5-sess")
            client.algorithm = "MD5-sess";
        else if (variant == "auth-int")
            client.qop = "auth-int";
        else if (variant == "no qop")
            client.sendQop = false;
        else if (variant == "59s")
            m_now = issued.addSecs(59);
        else if (variant == "61s")
            m_now = issued.addSecs(61);
        else if (variant == "61s wrong") {
            m_now = issued.addSecs(61);
            client.password = "kelq";
        } else if (variant == "wrong password")
            client.password = "kelq";
        else if (variant == "user case")
            client.user = "Zol";
        else if (variant == "future")
            m_now = issued.addSecs(-5);
        else if (variant == "short nonce")
            client.nonce = QByteArray::fromBase64(client.nonce).left(23).toBase64();
        else if (variant == "forged") {
            HttpAuthenticator other;
            client.nonce = other.makeNonce(toDayCount(issued), client.opaque);
        } else if (variant == "opaque changed")
            client.opaque[0] = client.opaque[0] == 'A' ? 'B' : 'A';
        else if (variant == "opaque missing")
            client.opaque = QByteArray();
        else if (variant == "other uri")
            target = "/command/shutdown";
        else if (variant == "no nc")
            client.nc = QByteArray(), client.extra = QByteArray();
        else if (variant == "repeated")
            client.extra = ", response=\"00000000000000000000000000000000\"";
        else if (variant == "unterminated")
            client.extra = ", cnonce2=\"abc";
        else if (variant == "empty password")
            configured.clear(), client.password.clear();
        else if (variant == "non-ascii")
            client.user = "z\xc3\xb6l";
        else if (variant == "own realm")
            client.realm = "Elsewhere";
        else if (variant == "unknown qop")
            client.qop = "auth-conf";
        else if (variant == "escaped cnonce")
            client.cnonce = "0a\"4f";
        else if (variant == "unknown once")
            client.extra = ", domain=\"/\"";
        else if (variant == "unknown twice")
            client.extra = ", Domain=\"/\", domain=\"/x\"";

        QByteArray header = client.header();
        if (variant == "no nc")
            header.replace(", nc=", ", xx=");
        else if (variant == "no username")
            header.replace("username=", "usernome=");
        else if (variant == "escaped cnonce")
            header.replace("cnonce=\"0a\"4f\"", "cnonce=\"0a\\\"4f\"");
        else if (variant == "capitals")
            header.replace("username=", "UserName=").replace("nonce=", "NONCE=").replace("response=", "Response=");
        else if (variant == "empty response")
            header.replace(header.mid(header.indexOf("response=\""), 43), "response=\"\"");
        const HttpAuthResult r = auth.authenticate(header, "GET", target, account("zol", configured));
        QCOMPARE(r.authenticated, authenticated);
        QCOMPARE(r.stale, stale);
        QVERIFY(r.offerDigest);
        QVERIFY(!r.offerBasic);
        if (stale)
            QVERIFY(auth.challengeLines(r).endsWith("\", stale=\"true\"\r\n"));
    }

    // Each nonce count is admitted once on one nonce, in any order within
    // the 64 counts below the highest admitted (parallel connections deliver
    // a browser's requests out of order); a repeat, or a count older than
    // that, is refused as stale, so a real client gets a fresh nonce. Old
    // nonces stay stale whatever their count.
    void digestReplay_data() {
        QTest::addColumn<QStringList>("steps"); // "<nc>" or "noqop", then "+<seconds>" to move the clock
        QTest::addColumn<QString>("outcomes");  // per request: y admitted, s stale
        QTest::newRow("counts going up") << QStringList{"1", "2", "3", "a"} << "yyyy";
        QTest::newRow("the same header again") << QStringList{"1", "1"} << "ys";
        QTest::newRow("out of order within the window") << QStringList{"1", "5", "3", "2", "4", "6"} << "yyyyyy";
        QTest::newRow("a replay out of order") << QStringList{"1", "5", "3", "3", "5", "1"} << "yyysss";
        QTest::newRow("the window's oldest count") << QStringList{"1", "41", "2"} << "yyy";
        QTest::newRow("older than the window") << QStringList{"1", "42", "2"} << "yys";
        QTest::newRow("a jump ahead") << QStringList{"1", "1000", "fff", "fc1", "1000", "1001"} << "yyyysy";
        QTest::newRow("far ahead, then the old window") << QStringList{"2", "ffff", "1", "fffe"} << "yysy";
        QTest::newRow("without qop, once") << QStringList{"noqop", "noqop"} << "ys";
        QTest::newRow("without qop after a count") << QStringList{"1", "noqop"} << "ys";
        QTest::newRow("old nonce, new count") << QStringList{"1", "+61", "2"} << "ys";
        QTest::newRow("count not hex") << QStringList{"1", "zz"} << "ys";
    }

    void digestReplay() {
        QFETCH(QStringList, steps);
        QFETCH(QString, outcomes);
        HttpAuthenticator auth;
        useClock(auth);
        DigestClient client(auth.digestChallenge(false));
        QString seen;
        for (const QString& step : steps) {
            if (step.startsWith(QLatin1Char('+'))) {
                m_now = m_now.addSecs(step.mid(1).toInt());
                continue;
            }
            client.sendQop = step != QLatin1String("noqop");
            client.nc = step.toLatin1().rightJustified(8, '0');
            const HttpAuthResult r = auth.authenticate(client.header(), "GET", client.uri, account("zol", "kelp"));
            seen += r.authenticated ? QLatin1Char('y') : r.stale ? QLatin1Char('s') : QLatin1Char('n');
        }
        QCOMPARE(seen, outcomes);
    }

    void staleChallengeOffersDigestOnly() {
        HttpAuthenticator auth;
        HttpAuthResult r;
        r.offerBasic = false;
        r.stale = true;
        const QByteArray lines = auth.challengeLines(r);
        QVERIFY(lines.startsWith("WWW-Authenticate: Digest realm=\"Quellwatt\", qop=\"auth\", nonce=\""));
        QVERIFY(lines.endsWith("\", stale=\"true\"\r\n"));
        QCOMPARE(lines.count('\n'), 1);
    }

    void basic_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("configured"); // password of "zol"
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<bool>("offerDigest");
        QTest::addColumn<bool>("offerBasic");
        auto basic = [](const QByteArray& credentials) { return "Basic " + credentials.toBase64(); };
        QTest::newRow("right") << basic("zol:kelp") << "kelp" << true << false << true;
        QTest::newRow("scheme in lower case")
            << "basic " + QByteArray("zol:kelp").toBase64() << "kelp" << true << false << true;
        QTest::newRow("wrong password") << basic("zol:kelq") << "kelp" << false << false << true;
        QTest::newRow("password with colon") << basic("zol:a:b") << "a:b" << true << false << true;
        QTest::newRow("user name case") << basic("ZOL:kelp") << "kelp" << false << false << true;
        QTest::newRow("UTF-8 password") << basic("zol:k\xc3\xa4lp") << QString::fromUtf8("k\xc3\xa4lp") << true << false
                                        << true;
        QTest::newRow("empty configured password admits empty") << basic("zol:") << "" << true << false << true;
        QTest::newRow("no colon: empty password") << basic("zol") << "" << true << false << true;
        QTest::newRow("empty configured password, other given") << basic("zol:x") << "" << false << false << true;
        QTest::newRow("invalid Base64") << QByteArray("Basic !!!!") << "kelp" << false << false << true;
        QTest::newRow("nothing encoded") << QByteArray("Basic   ") << "kelp" << false << false << true;
        QTest::newRow("no credentials") << QByteArray() << "kelp" << false << true << true;
        QTest::newRow("four characters") << QByteArray("Basi") << "kelp" << false << true << true;
        QTest::newRow("scheme not offered") << QByteArray("NTLM TlRMTVNTUAAB") << "kelp" << false << true << true;
        QTest::newRow("unknown scheme") << QByteArray("Bearer abcdef") << "kelp" << false << true << true;
    }

    void basic() {
        QFETCH(QByteArray, header);
        QFETCH(QString, configured);
        QFETCH(bool, authenticated);
        QFETCH(bool, offerDigest);
        QFETCH(bool, offerBasic);
        HttpAuthenticator auth;
        const HttpAuthResult r = auth.authenticate(header, "GET", "/", account("zol", configured));
        QCOMPARE(r.authenticated, authenticated);
        QCOMPARE(r.offerDigest, offerDigest);
        QCOMPARE(r.offerBasic, offerBasic);
        QCOMPARE(auth.challengeLines(r).contains("Digest"), offerDigest);
        QCOMPARE(auth.challengeLines(r).contains("Basic Realm=\"Quellwatt\""), offerBasic);
    }

    void newSecretRetiresOldNonces() {
        HttpAuthenticator auth;
        useClock(auth);
        DigestClient client(auth.digestChallenge(false));
        QVERIFY(auth.authenticate(client.header(), "GET", client.uri, account("zol", "kelp")).authenticated);
        auth.newSecret();
        QVERIFY(!auth.authenticate(client.header(), "GET", client.uri, account("zol", "kelp")).authenticated);
    }

    void constantTimeCompare() {
        QVERIFY(constantTimeEquals("abc", "abc"));
        QVERIFY(!constantTimeEquals("abc", "abd"));
        QVERIFY(!constantTimeEquals("abc", "abcd"));
        QVERIFY(!constantTimeEquals("", "a"));
        QVERIFY(constantTimeEquals("", ""));
    }
};

static RegisterTest<TestHttpAuth> registerTestHttpAuth;

#include "tst_auth.moc"

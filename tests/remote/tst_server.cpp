// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/datetimetext.h"
#include "core/daycount.h"
#include "remote/http/httpanswer.h"
#include "remote/http/httpconnection.h"
#include "remote/http/httpserver.h"
#include "remote/remotesite.h"
#include "tests/fakes/fakeremotehost.h"
#include "tests/remote/rawclient.h"
#include "tests/remote/testlist.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>

namespace {

const QByteArray basicAuth = "Authorization: Basic " + QByteArray("zol:kelp").toBase64() + "\r\n";
// The Host line every request names the server with, as clients send it.
const QByteArray hostLine = "Host: 127.0.0.1\r\n";

QByteArray get(const QByteArray& target, const QByteArray& headers = basicAuth,
               const QByteArray& version = " HTTP/1.1") {
    return "GET " + target + version + "\r\n" + hostLine + headers + "\r\n";
}

} // namespace

// The server on loopback sockets with the remote site and a fake host: what
// goes over the wire, when connections stay open, and what reaches the host.
class TestHttpServer : public QObject {
    Q_OBJECT

    FakeRemoteHost* m_host = nullptr;
    RemoteSite* m_site = nullptr;
    HttpServer* m_server = nullptr;
    QTemporaryDir* m_dir = nullptr;
    quint16 m_port = 0;
    qint64 m_fakeMs = -1; // >= 0: the server's clock stands still there

    QString docDir() const { return m_dir->path() + QStringLiteral("/wwwroot"); }

    void put(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(name).path());
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray menu() const {
        return remoteMenuPage(dateTimeText(toDayCount(m_host->fixedNow)), m_host->params).toUtf8();
    }

private slots:
    void init() {
        m_host = new FakeRemoteHost;
        m_host->fixedNow = QDateTime(QDate(2026, 12, 24), QTime(3, 4, 5));
        m_site = new RemoteSite(*m_host);
        m_server = new HttpServer;
        m_dir = new QTemporaryDir;
        m_server->docDir = docDir(); // not there until a test makes it
        m_server->address = QStringLiteral("127.0.0.1");
        m_fakeMs = -1;
        m_server->setMonotonicClock([this] { return m_fakeMs >= 0 ? m_fakeMs : QDateTime::currentMSecsSinceEpoch(); });
        m_site->attach(*m_server);
        m_port = freeLoopbackPort();
        m_server->setPort(QString::number(m_port));
        m_server->start();
        QVERIFY(m_server->isListening());
    }

    void cleanup() {
        delete m_server;
        delete m_site;
        delete m_host;
        delete m_dir;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void firstRequestGetsBothChallenges() {
        RawClient c(m_port);
        QVERIFY(c.send(get("/", QByteArray())));
        const QByteArray a = c.answer();
        const QList<QByteArray> h = headerLines(a);
        QCOMPARE(h.size(), 5);
        QCOMPARE(h[0], QByteArray("HTTP/1.1 401 Access Denied"));
        QVERIFY(QRegularExpression(QStringLiteral("^WWW-Authenticate: Digest realm=\"Quellwatt\", qop=\"auth\", "
                                                  "nonce=\"[A-Za-z0-9+/]{32}\", opaque=\"[A-Za-z0-9]{34}\"$"))
                    .match(QString::fromLatin1(h[1]))
                    .hasMatch());
        QCOMPARE(h[2], QByteArray("WWW-Authenticate: Basic Realm=\"Quellwatt\""));
        QCOMPARE(h[3], QByteArray("Content-Type: text/html"));
        QCOMPARE(h[4], QByteArray("Content-Length: 145"));
        QCOMPARE(bodyOf(a), QByteArray("<HTML><HEAD><TITLE>401 Access Denied</TITLE></HEAD><BODY><H1>401 Access "
                                       "Denied</H1>The requested URL / requires authorization.<P></BODY></HTML>\r\n"));
        // HTTP/1.1 without "Connection": the connection stays open.
        QVERIFY(c.send(get("/")));
        QVERIFY(c.answer().startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(m_host->asked().isEmpty());
    }

    void menuPage() {
        RawClient c(m_port);
        QVERIFY(c.send(get("/?anything=1")));
        const QByteArray a = c.answer();
        const QByteArray page = menu();
        QCOMPARE(headerLines(a), (QList<QByteArray>{"HTTP/1.1 200 OK", "Content-Type: text/html",
                                                    "Content-Length: " + QByteArray::number(page.size()),
                                                    "Pragma: no-cache", "Expires: -1"}));
        QCOMPARE(bodyOf(a), page);
        QVERIFY(page.contains("<p>Server time: " + dateTimeText(toDayCount(m_host->fixedNow)).toUtf8() + "</p>\r\n"));
        QVERIFY(page.endsWith("</body>\r\n</html>"));
        QCOMPARE(page.count("\r\n"), 46);
        const QList<QByteArray> lines = page.split('\n');
        QCOMPARE(lines[2], QByteArray("<title>Quellwatt remote menu</title>\r"));
        QCOMPARE(lines[6], QByteArray("<h1>Quellwatt menu</h1>\r"));
        QCOMPARE(lines[15], QByteArray("      <a href=\"/command/turnscreenoff\"></a></td>\r"));
        QCOMPARE(lines[32], QByteArray("    <td width=\"33%\"><a href=\"/command/powerplan1\">Power Saver</a></td>\r"));
        QCOMPARE(
            lines[42],
            QByteArray("<p>  <a href=\"/command/exit\">Exit Quellwatt (disables further remote control)</a></p>\r"));
        QCOMPARE(lines[46], QByteArray("</html>"));
    }

    void keepAlive_data() {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("connection");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<bool>("closed");
        QTest::newRow("1.1 keep-alive") << QByteArray(" HTTP/1.1") << QByteArray("Connection: keep-alive\r\n")
                                        << QList<QByteArray>{"Connection: Keep-Alive", "Keep-Alive: timeout=10, max=99"}
                                        << false;
        QTest::newRow("1.1 plain") << QByteArray(" HTTP/1.1") << QByteArray() << QList<QByteArray>{} << false;
        QTest::newRow("1.1 close") << QByteArray(" HTTP/1.1") << QByteArray("Connection: close\r\n")
                                   << QList<QByteArray>{"Connection: Close"} << true;
        QTest::newRow("1.0 plain") << QByteArray(" HTTP/1.0") << QByteArray() << QList<QByteArray>{} << true;
        QTest::newRow("1.0 keep-alive") << QByteArray(" HTTP/1.0") << QByteArray("Connection: Keep-Alive\r\n")
                                        << QList<QByteArray>{"Connection: Keep-Alive", "Keep-Alive: timeout=10, max=99"}
                                        << false;
        QTest::newRow("no version") << QByteArray() << QByteArray() << QList<QByteArray>{} << true;
    }

    void keepAlive() {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, connection);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(bool, closed);
        RawClient c(m_port);
        QVERIFY(c.send(get("/", basicAuth + connection, version)));
        const QByteArray a = c.answer();
        const QList<QByteArray> h = headerLines(a);
        QVERIFY2(h.size() >= 5, a.constData());
        QCOMPARE(h[0], (version.isEmpty() ? QByteArray("HTTP/1.0") : version.mid(1)) + " 200 OK");
        QCOMPARE(h.mid(2, h.size() - 5), lines);
        QCOMPARE(c.waitEof(closed ? 10000 : 300), closed);
        if (closed) {
            // Half-closed: the server keeps its side until the client leaves.
            QCOMPARE(m_server->connectionCount(), 1);
            c.close();
            QTRY_COMPARE(m_server->connectionCount(), 0);
        }
    }

    void hundredthRequestIsTheLast() {
        RawClient c(m_port);
        for (int i = 1; i <= 100; ++i) {
            QVERIFY(c.send(get("/", basicAuth + "Connection: keep-alive\r\n")));
            const QList<QByteArray> h = headerLines(c.answer());
            if (i < 100) {
                QCOMPARE(h[3], "Keep-Alive: timeout=10, max=" + QByteArray::number(100 - i));
            } else {
                QCOMPARE(h[2], QByteArray("Connection: Close"));
                QVERIFY(!h.join().contains("Keep-Alive"));
            }
        }
        QVERIFY(c.waitEof());
    }

    void methodsAndFallback_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("HEAD / is the fallback") << "HEAD / HTTP/1.1\r\n" + hostLine + basicAuth + "\r\n"
                                                << QByteArray("404 Not Found");
        QTest::newRow("POST authenticated") << "POST /command/shutdown HTTP/1.1\r\n" + hostLine + basicAuth + "\r\n"
                                            << QByteArray("404 Not Found");
        QTest::newRow("POST without credentials") << "POST / HTTP/1.1\r\n" + hostLine + "\r\n"
                                                  << QByteArray("401 Access Denied");
        QTest::newRow("POST outside") << "POST /../x HTTP/1.1\r\n" + hostLine + basicAuth + "\r\n"
                                      << QByteArray("403 Forbidden");
        QTest::newRow("DELETE") << "DELETE / HTTP/1.1\r\n" + hostLine + basicAuth + "\r\n"
                                << QByteArray("501 Unimplemented");
        QTest::newRow("DELETE without credentials") << "DELETE / HTTP/1.1\r\n" + hostLine + "\r\n"
                                                    << QByteArray("501 Unimplemented");
        QTest::newRow("other path") << get("/index.html") << QByteArray("404 Not Found");
        QTest::newRow("near the command prefix") << get("/commandx/shutdown") << QByteArray("404 Not Found");
        QTest::newRow("prefix case") << get("/Command/shutdown") << QByteArray("404 Not Found");
        QTest::newRow("outside") << get("/%2e%2e/etc/passwd") << QByteArray("403 Forbidden");
        QTest::newRow("HEAD outside") << "HEAD /../x HTTP/1.1\r\n" + hostLine + basicAuth + "\r\n"
                                      << QByteArray("403 Forbidden");
        QTest::newRow("outside without credentials") << get("/../x", QByteArray()) << QByteArray("401 Access Denied");
    }

    void methodsAndFallback() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        RawClient c(m_port);
        QVERIFY(c.send(request));
        const bool head = request.startsWith("HEAD");
        const QByteArray a = c.answer(!head);
        QCOMPARE(headerLines(a).value(0), "HTTP/1.1 " + status);
        if (head) {
            // No body after a HEAD answer: the next answer follows at once.
            QVERIFY(c.send(get("/")));
            QVERIFY2(c.answer().startsWith("HTTP/1.1 200 OK\r\n"), c.pending().constData());
        }
        if (status.startsWith("501")) {
            QCOMPARE(headerLines(a).mid(1), (QList<QByteArray>{"Content-Type: text/plain", "Content-Length: 17"}));
            QCOMPARE(bodyOf(a), QByteArray("501 Unimplemented"));
        }
        QVERIFY(m_host->asked().isEmpty());
    }

    void commands_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("asked");
        const struct {
            const char* word;
            const char* message;
            const char* asked;
        } rows[] = {
            {"shutdown", "Shutting down", "powerOff"},
            {"restart", "Restarting computer", "reboot"},
            {"hibernate", "Hibernating", "hibernate"},
            {"sleep", "Going to sleep", "suspend"},
            {"turnscreenoff", "Turning screen off", "turnScreenOff"},
            {"lockworkstation", "Locking workstation", "lock"},
            {"switchuser", "Showing switch user menu", "switchUser"},
            {"logoff", "Logging off", "logOff"},
            {"forceshutdown", "Force shutting down", "powerOff force"},
            {"forcerestart", "Force restarting", "reboot force"},
            {"forcelogoff", "Force logging off", "logOff force"},
            {"abortshutdown", "Aborting emergency shutown", "cancelScheduledShutdown"},
            {"powerplan1", "Switching to Power Saver power plan", "plan1"},
            {"powerplan2", "Switching to Balanced power plan", "plan2"},
            {"powerplan3", "Switching to High Performance power plan", "plan3"},
            {"screenshot", "Getting screenshot", nullptr},
            {"exec", "Executing command", nullptr},
            {"stopserver", "Stopping web server", nullptr},
            {"exit", "Exiting ZOL", "exit"},
        };
        for (const auto& r : rows)
            QTest::newRow(r.word) << "/command/" + QByteArray(r.word) << QString::fromLatin1(r.message)
                                  << (r.asked ? QStringList{QString::fromLatin1(r.asked)} : QStringList{});
        const QString invalid = QStringLiteral("Invalid command, try again from the main menu");
        QTest::newRow("query stripped") << QByteArray("/command/shutdown?now=1") << "Shutting down"
                                        << QStringList{"powerOff"};
        QTest::newRow("empty word") << QByteArray("/command/") << invalid << QStringList{};
        QTest::newRow("capital letter") << QByteArray("/command/Shutdown") << invalid << QStringList{};
        QTest::newRow("percent escape") << QByteArray("/command/shut%64own") << invalid << QStringList{};
        QTest::newRow("trailing slash") << QByteArray("/command/shutdown/") << invalid << QStringList{};
        QTest::newRow("unknown") << QByteArray("/command/reboot") << invalid << QStringList{};
        // Outside the document folder (a 403 preset), still the command page.
        QTest::newRow("dots after the prefix") << QByteArray("/command/../../../x") << invalid << QStringList{};
    }

    void commands() {
        QFETCH(QByteArray, path);
        QFETCH(QString, message);
        QFETCH(QStringList, asked);
        RawClient c(m_port);
        QByteArray early;
        m_host->beforeAction = [&] { early = c.peek(); };
        QVERIFY(c.send(get(path)));
        const QByteArray a = c.answer();
        const QByteArray page = remoteCommandPage(dateTimeText(toDayCount(m_host->fixedNow)), message).toUtf8();
        QCOMPARE(bodyOf(a), page);
        QVERIFY(page.contains("<p>Peocess: <b>" + message.toUtf8() + "</b></p>\r\n"));
        QCOMPARE(headerLines(a).mid(3), (QList<QByteArray>{"Pragma: no-cache", "Expires: -1"}));
        QCOMPARE(m_host->asked(), asked);
        // The whole page was at the client before the action began.
        if (!asked.isEmpty())
            QCOMPARE(early, a);
    }

    // A command asked for by a page of another site is refused with the
    // 403 page and runs nothing; the menu page itself is still served.
    void crossSiteCommands_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("link on the menu page")
            << QByteArray("/command/lockworkstation") << QByteArray("Sec-Fetch-Site: same-origin\r\n")
            << QByteArray("200 OK") << QStringList{"lock"};
        QTest::newRow("another site") << QByteArray("/command/lockworkstation")
                                      << QByteArray("Sec-Fetch-Site: cross-site\r\n") << QByteArray("403 Forbidden")
                                      << QStringList{};
        QTest::newRow("an old browser on another port")
            << QByteArray("/command/exit") << QByteArray("Referer: http://127.0.0.1:81/\r\n")
            << QByteArray("403 Forbidden") << QStringList{};
        QTest::newRow("an invalid word") << QByteArray("/command/nothing")
                                         << QByteArray("Sec-Fetch-Site: cross-site\r\n") << QByteArray("403 Forbidden")
                                         << QStringList{};
        QTest::newRow("the menu page") << QByteArray("/") << QByteArray("Sec-Fetch-Site: cross-site\r\n")
                                       << QByteArray("200 OK") << QStringList{};
    }

    void crossSiteCommands() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, headers);
        QFETCH(QByteArray, status);
        QFETCH(QStringList, asked);
        RawClient c(m_port);
        QVERIFY(c.send(get(path, basicAuth + headers)));
        const QByteArray a = c.answer();
        QCOMPARE(headerLines(a).value(0), "HTTP/1.1 " + status);
        if (status.startsWith("403"))
            QCOMPARE(bodyOf(a), bodyOf(httpanswer::forbidden(HttpAnswerContext(), path)));
        QCOMPARE(m_host->asked(), asked);
    }

    // Pages and commands only for the names this machine goes by; a page of
    // a name rebound to this machine gets 421 before its credentials are
    // looked at, and a Host line that cannot name one gets 400.
    void hostNames_data() {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArrayList>("hosts"); // the Host lines of the request
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("status");
        const QByteArray wrong = "Authorization: Basic " + QByteArray("zol:kelq").toBase64() + "\r\n";
        const QByteArray v11 = " HTTP/1.1", v10 = " HTTP/1.0";
        const struct {
            const char* name;
            const char* host;
            const char* status;
        } names[] = {
            {"IPv4 literal", "192.0.2.2:8080", "200 OK"},
            {"IPv4 literal, no port", "127.0.0.1", "200 OK"},
            {"IPv6 literal", "[2001:db8::2]:8080", "200 OK"},
            {"IPv6 loopback", "[::1]", "200 OK"},
            {"localhost", "localhost:8080", "200 OK"},
            {"localhost, absolute", "LocalHost.", "200 OK"},
            {"own name", "box:8080", "200 OK"},
            {"own name .local", "BOX.local:8080", "200 OK"},
            {"own name with its domain", "box.example.org", "200 OK"},
            {"a name of web_hosts", "zol.example:8080", "200 OK"},
            {"the other name of web_hosts", "other.example", "200 OK"},
            {"a rebound name", "rebind.test:8080", "421 Misdirected Request"},
            {"own name under another domain", "box.rebind.test", "421 Misdirected Request"},
            {"a name that ends like one", "evilbox.local", "421 Misdirected Request"},
            {"a web_hosts name under another", "zol.example.rebind.test", "421 Misdirected Request"},
            {"a subdomain of localhost", "a.localhost", "421 Misdirected Request"},
            {"with a path", "192.0.2.2:8080/x", "400 Bad Request"},
            {"with user info", "zol@192.0.2.2", "400 Bad Request"},
            {"a port that is no number", "192.0.2.2:80a", "400 Bad Request"},
            {"an unclosed bracket", "[::1:8080", "400 Bad Request"},
            {"empty", "", "400 Bad Request"},
        };
        for (const auto& n : names)
            QTest::newRow(n.name) << v11 << QByteArrayList{"Host: " + QByteArray(n.host)} << basicAuth
                                  << QByteArray(n.status);
        QTest::newRow("rebound, wrong password")
            << v11 << QByteArrayList{"Host: rebind.test"} << wrong << QByteArray("421 Misdirected Request");
        QTest::newRow("rebound, no credentials")
            << v11 << QByteArrayList{"Host: rebind.test"} << QByteArray() << QByteArray("421 Misdirected Request");
        QTest::newRow("HTTP/1.1 without Host") << v11 << QByteArrayList{} << basicAuth << QByteArray("400 Bad Request");
        QTest::newRow("two Host lines") << v11 << QByteArrayList{"Host: 127.0.0.1", "Host: 127.0.0.1"} << basicAuth
                                        << QByteArray("400 Bad Request");
        QTest::newRow("HTTP/1.0, two Host lines") << v10 << QByteArrayList{"Host: 127.0.0.1", "host: rebind.test"}
                                                  << basicAuth << QByteArray("400 Bad Request");
        QTest::newRow("HTTP/1.0 without Host") << v10 << QByteArrayList{} << basicAuth << QByteArray("200 OK");
        QTest::newRow("HTTP/1.0, a rebound name")
            << v10 << QByteArrayList{"Host: rebind.test"} << basicAuth << QByteArray("421 Misdirected Request");
        QTest::newRow("no version, without Host")
            << QByteArray() << QByteArrayList{} << basicAuth << QByteArray("200 OK");
        QTest::newRow("another version, without Host")
            << QByteArray(" HTTP/2.0") << QByteArrayList{} << basicAuth << QByteArray("400 Bad Request");
    }

    void hostNames() {
        QFETCH(QByteArray, version);
        QFETCH(QByteArrayList, hosts);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, status);
        m_server->hostCheck = HostCheck(QStringLiteral("box"), QStringLiteral("example.org"));
        m_host->params.web_hosts = QStringLiteral("zol.example, Other.Example.:8080,");
        QByteArray head = "GET /command/lockworkstation" + version + "\r\n";
        for (const QByteArray& h : hosts)
            head += h + "\r\n";
        RawClient c(m_port);
        QVERIFY(c.send(head + authorization + "Connection: keep-alive\r\n\r\n"));
        const QByteArray a = c.answer();
        const QList<QByteArray> h = headerLines(a);
        const bool v10 = version == " HTTP/1.0" || version.isEmpty();
        QCOMPARE(h.value(0), (v10 ? "HTTP/1.0 " : "HTTP/1.1 ") + status);
        QCOMPARE(m_host->asked(), status == "200 OK" ? QStringList{"lock"} : QStringList{});
        if (status.startsWith("421")) {
            QCOMPARE(bodyOf(a), QByteArray("<HTML><HEAD><TITLE>421 Misdirected Request</TITLE></HEAD><BODY><H1>421 "
                                           "Misdirected Request</H1>This server does not answer to the host name of "
                                           "this address; add the name to the setting web_hosts to use it.<P>"
                                           "</BODY></HTML>\r\n"));
            QVERIFY(!a.contains("WWW-Authenticate"));
            // Nothing was tried: no password counts against the address.
            QCOMPARE(m_server->lockout().size(), 0);
            // The connection goes on as after any other error page.
            QVERIFY(h.contains("Connection: Keep-Alive"));
            QVERIFY(c.send(get("/")));
            QCOMPARE(bodyOf(c.answer()), menu());
        }
        if (status.startsWith("400")) {
            QCOMPARE(h.contains("Connection: Close"), !v10);
            QVERIFY(c.waitEof());
        }
    }

    // After five wrong passwords from one address within ten minutes, that
    // address gets 429 (the right password too) while others are served;
    // the machine itself for a minute, other addresses for ten.
    void wrongPasswordsLockTheAddressOut() {
        const qint64 start = 5000000;
        m_fakeMs = start;
        const QByteArray wrong = "Authorization: Basic " + QByteArray("zol:kelq").toBase64() + "\r\n";
        RawClient c(m_port);
        // Asking without credentials is no guess, and the right password resets nothing.
        for (int i = 0; i < 8; ++i) {
            QVERIFY(c.send(get("/", QByteArray())));
            QCOMPARE(headerLines(c.answer()).value(0), QByteArray("HTTP/1.1 401 Access Denied"));
        }
        for (int i = 1; i <= 5; ++i) {
            QVERIFY(c.send(get("/command/lockworkstation", wrong + "Connection: keep-alive\r\n")));
            const QByteArray a = c.answer();
            // The Part's 401 answer, also for the failure that locks.
            QCOMPARE(headerLines(a),
                     (QList<QByteArray>{"HTTP/1.1 401 Access Denied", "WWW-Authenticate: Basic Realm=\"Quellwatt\"",
                                        "Content-Type: text/html", "Content-Length: 168", "Connection: Keep-Alive",
                                        "Keep-Alive: timeout=10, max=" + QByteArray::number(100 - 8 - i)}));
            QCOMPARE(m_host->balloons.size(), i == 5 ? 1 : 0);
        }
        QCOMPARE(m_host->balloons,
                 QStringList{"Quellwatt: Remote control: 5 wrong passwords from 127.0.0.1. Its requests are refused "
                             "for a minute."});
        m_fakeMs = start + 20000;
        for (const QByteArray& authorization : {basicAuth, QByteArray(), wrong}) {
            QVERIFY(c.send(get("/command/lockworkstation", authorization)));
            const QByteArray a = c.answer();
            QCOMPARE(headerLines(a),
                     (QList<QByteArray>{"HTTP/1.1 429 Too Many Requests", "Retry-After: 40", "Content-Type: text/html",
                                        "Content-Length: " + QByteArray::number(bodyOf(a).size())}));
            QVERIFY(bodyOf(a).contains("try again in 40 seconds"));
        }
        // Another address is served, and may fail on its own count.
        RawClient other;
        QVERIFY(other.connectTo(m_port, 10000, "127.0.0.2"));
        QVERIFY(other.send(get("/command/lockworkstation")));
        QVERIFY(other.answer().startsWith("HTTP/1.1 200 OK\r\n"));
        QCOMPARE(m_host->asked(), QStringList{"lock"});
        QCOMPARE(m_host->balloons.size(), 1);

        // Once the minute is over the right password is admitted again.
        m_fakeMs = start + LoginLockout::kLoopbackLockMs;
        QVERIFY(c.send(get("/command/lockworkstation")));
        QVERIFY(c.answer().startsWith("HTTP/1.1 200 OK\r\n"));
        QCOMPARE(m_host->asked(), (QStringList{"lock", "lock"}));

        // Failures further apart than ten minutes do not add up.
        for (int i = 0; i < 12; ++i) {
            m_fakeMs += LoginLockout::kWindowMs / 4 + 1;
            QVERIFY(c.send(get("/", wrong)));
            QCOMPARE(headerLines(c.answer()).value(0), QByteArray("HTTP/1.1 401 Access Denied"));
        }
        QCOMPARE(m_host->balloons.size(), 1);
    }

    // A browser's navigation to a command that shows nothing of where it came
    // from is asked about first; plain clients and the menu page's links
    // (a same-origin Referer or Sec-Fetch-Site) run it at once.
    void navigationsAreConfirmed_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QByteArray>("status");
        const QByteArray page = "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n";
        const QByteArray lock = "/command/lockworkstation";
        const QByteArray ok = "200 OK";
        QTest::newRow("a link elsewhere, no Referer") << lock << page << true << QStringList{} << ok;
        QTest::newRow("Sec-Fetch-Mode navigate")
            << lock << QByteArray("Sec-Fetch-Mode: navigate\r\nAccept: */*\r\n") << true << QStringList{} << ok;
        QTest::newRow("typed or bookmarked") << lock << page + "Sec-Fetch-Site: none\r\n"
                                             << true << QStringList{} << ok;
        QTest::newRow("Referer of another port") << lock << page + "Referer: http://127.0.0.1:81/\r\n"
                                                 << false << QStringList{} << QByteArray("403 Forbidden");
        QTest::newRow("Accept case and blanks")
            << lock << QByteArray("accept: image/png, TEXT/HTML ;q=1\r\n") << true << QStringList{} << ok;
        QTest::newRow("the menu page's link") << lock << page + "Referer: http://127.0.0.1/\r\n"
                                              << false << QStringList{"lock"} << ok;
        QTest::newRow("the menu page's link, Sec-Fetch-Site") << lock << page + "Sec-Fetch-Site: same-origin\r\n"
                                                              << false << QStringList{"lock"} << ok;
        QTest::newRow("Origin of this server") << lock << page + "Origin: http://127.0.0.1\r\n"
                                               << false << QStringList{"lock"} << ok;
        QTest::newRow("curl") << lock << QByteArray("Accept: */*\r\nUser-Agent: curl/7.88.1\r\n") << false
                              << QStringList{"lock"} << ok;
        QTest::newRow("urllib, no Accept")
            << lock << QByteArray("User-Agent: Python-urllib/3.11\r\n") << false << QStringList{"lock"} << ok;
        QTest::newRow("an invalid word") << QByteArray("/command/nothing") << page << false << QStringList{} << ok;
        QTest::newRow("a word that runs nothing") << QByteArray("/command/exec") << page << true << QStringList{} << ok;
        QTest::newRow("the menu page itself") << QByteArray("/") << page << false << QStringList{} << ok;
        QTest::newRow("a made-up token") << lock + "?token=00112233445566778899aabbccddeeff" << page << true
                                         << QStringList{} << ok;
    }

    void navigationsAreConfirmed() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, headers);
        QFETCH(bool, confirmed);
        QFETCH(QStringList, asked);
        QFETCH(QByteArray, status);
        RawClient c(m_port);
        QVERIFY(c.send(get(path, basicAuth + headers)));
        const QByteArray a = c.answer();
        const QByteArray body = bodyOf(a);
        QCOMPARE(body.contains("?token="), confirmed);
        QCOMPARE(headerLines(a).value(0), "HTTP/1.1 " + status);
        if (confirmed) {
            const QByteArray word = path.mid(9, path.indexOf('?') < 0 ? -1 : path.indexOf('?') - 9);
            const QRegularExpression link(QStringLiteral("\r\n<p><a href=\"/command/%1\\?token=([0-9a-f]{32})\">Run "
                                                         "%1\\?</a></p>\r\n</body>\r\n</html>$")
                                              .arg(QString::fromLatin1(word)));
            QVERIFY2(link.match(QString::fromLatin1(body)).hasMatch(), body.constData());
            QVERIFY(body.startsWith("<html>\r\n<head>\r\n<title>Quellwatt command processor</title>"));
            QVERIFY(!body.contains("Peocess"));
            const QList<QByteArray> h = headerLines(a);
            QVERIFY(h.contains("Pragma: no-cache"));
            QVERIFY(h.contains("X-Frame-Options: DENY"));
            QVERIFY(h.contains("Content-Security-Policy: frame-ancestors 'none'"));
        }
        QCOMPARE(m_host->asked(), asked);
    }

    // The confirmation page's link runs the command once, within a minute,
    // and only the command it was made for.
    void confirmationTokens() {
        const QByteArray page = "Accept: text/html\r\n";
        RawClient c(m_port);
        auto linkOf = [&](const QByteArray& path) {
            c.send(get(path, basicAuth + page));
            const QByteArray body = bodyOf(c.answer());
            const qsizetype at = body.indexOf("<a href=\"");
            return at < 0 ? QByteArray() : body.mid(at + 9, body.indexOf('"', at + 9) - at - 9);
        };
        auto follow = [&](const QByteArray& link) {
            c.send(get(link, basicAuth + page));
            return bodyOf(c.answer());
        };
        const QByteArray lock = linkOf("/command/lockworkstation");
        QVERIFY(lock.startsWith("/command/lockworkstation?token="));
        QVERIFY(m_host->asked().isEmpty());
        QVERIFY(follow(lock).contains("<p>Peocess: <b>Locking workstation</b></p>"));
        QCOMPARE(m_host->asked(), QStringList{"lock"});
        // Used up: asked again, nothing more runs.
        QVERIFY(follow(lock).contains("?token="));
        QCOMPARE(m_host->asked(), QStringList{"lock"});

        // A token of one command does not run another.
        const QByteArray sleep = linkOf("/command/sleep");
        QVERIFY(follow("/command/shutdown?" + sleep.mid(sleep.indexOf('?') + 1)).contains("Run shutdown?"));
        QCOMPARE(m_host->asked(), QStringList{"lock"});

        // A minute later it is no good.
        m_host->fixedNow = m_host->fixedNow.addSecs(61);
        QVERIFY(follow(sleep).contains("Run sleep?"));
        QCOMPARE(m_host->asked(), QStringList{"lock"});

        // Only the newest pages' tokens are kept.
        const QByteArray first = linkOf("/command/restart");
        for (int i = 0; i < RemoteSite::kMaxTokens; ++i)
            linkOf("/command/restart");
        const QByteArray newest = linkOf("/command/restart");
        QVERIFY(follow(first).contains("Run restart?"));
        QVERIFY(follow(newest).contains("Restarting computer"));
        QCOMPARE(m_host->asked(), (QStringList{"lock", "reboot"}));
    }

    void planNamesAreReadAtTheRequest() {
        RawClient c(m_port);
        QVERIFY(c.send(get("/")));
        QVERIFY(bodyOf(c.answer()).contains("<a href=\"/command/powerplan2\">Balanced</a>"));
        m_host->params.pp_2 = QStringLiteral("Quiet & Cool");
        QVERIFY(c.send(get("/command/powerplan2")));
        QVERIFY(bodyOf(c.answer()).contains("<b>Switching to Quiet & Cool power plan</b>"));
        QVERIFY(c.send(get("/")));
        QVERIFY(bodyOf(c.answer()).contains("<a href=\"/command/powerplan2\">Quiet & Cool</a>"));
    }

    void refusedCredentialsRunNothing_data() {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("challenges"); // schemes offered, in order
        QTest::newRow("none") << QByteArray() << QByteArray("Digest Basic");
        QTest::newRow("wrong Basic password") << "Authorization: Basic " + QByteArray("zol:nope").toBase64() + "\r\n"
                                              << QByteArray("Basic");
        QTest::newRow("other user") << "Authorization: Basic " + QByteArray("root:kelp").toBase64() + "\r\n"
                                    << QByteArray("Basic");
        QTest::newRow("invalid Base64") << QByteArray("Authorization: Basic %%%%\r\n") << QByteArray("Basic");
        QTest::newRow("bad Digest") << QByteArray("Authorization: Digest username=\"zol\", realm=\"Quellwatt\"\r\n")
                                    << QByteArray("Digest");
        QTest::newRow("Digest missing everything") << QByteArray("Authorization: Digest x\r\n") << QByteArray("Digest");
    }

    void refusedCredentialsRunNothing() {
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, challenges);
        RawClient c(m_port);
        QVERIFY(c.send(get("/command/shutdown", authorization)));
        const QList<QByteArray> h = headerLines(c.answer());
        QCOMPARE(h.value(0), QByteArray("HTTP/1.1 401 Access Denied"));
        QByteArray offered;
        for (const QByteArray& l : h)
            if (l.startsWith("WWW-Authenticate: "))
                offered += (offered.isEmpty() ? "" : " ") + l.mid(18).split(' ').first();
        QCOMPARE(offered, challenges);
        QVERIFY(m_host->asked().isEmpty());
    }

    void digestOverTheWire() {
        QDateTime now = QDateTime::currentDateTime();
        m_server->auth().setClock([&now] { return now; });
        RawClient c(m_port);
        auto authorize = [&](const QByteArray& challengeAnswer, const QByteArray& uri) {
            QRegularExpression re(QStringLiteral("nonce=\"([^\"]+)\", opaque=\"([^\"]+)\""));
            const auto m = re.match(QString::fromLatin1(challengeAnswer));
            const QByteArray nonce = m.captured(1).toLatin1(), opaque = m.captured(2).toLatin1();
            DigestInput in{"GET", "zol", "Quellwatt", "kelp", nonce, uri, "auth", "00000001", "c0ffee", "MD5", true};
            return "Authorization: Digest username=\"zol\", realm=\"Quellwatt\", nonce=\"" + nonce + "\", uri=\"" +
                   uri + "\", qop=auth, nc=00000001, cnonce=\"c0ffee\", response=\"" + digestResponse(in) +
                   "\", opaque=\"" + opaque + "\"\r\n";
        };
        QVERIFY(c.send(get("/command/lockworkstation", QByteArray())));
        const QByteArray challenge = c.answer();
        const QByteArray credentials = authorize(challenge, "/command/lockworkstation");
        QVERIFY(c.send(get("/command/lockworkstation", credentials)));
        QVERIFY(c.answer().startsWith("HTTP/1.1 200 OK\r\n"));
        QCOMPARE(m_host->asked(), QStringList{"lock"});

        // The same header again, as one who captured it would send it.
        QVERIFY(c.send(get("/command/lockworkstation", credentials)));
        const QList<QByteArray> replayed = headerLines(c.answer());
        QCOMPARE(replayed.value(0), QByteArray("HTTP/1.1 401 Access Denied"));
        QVERIFY(replayed.value(1).endsWith(", stale=\"true\""));
        QCOMPARE(m_host->asked(), QStringList{"lock"});

        now = now.addSecs(61);
        QVERIFY(c.send(get("/command/lockworkstation", credentials)));
        const QByteArray stale = c.answer();
        const QList<QByteArray> h = headerLines(stale);
        QCOMPARE(h[0], QByteArray("HTTP/1.1 401 Access Denied"));
        QVERIFY(h[1].startsWith("WWW-Authenticate: Digest ") && h[1].endsWith(", stale=\"true\""));
        QVERIFY(h[2].startsWith("Content-Type"));
        QCOMPARE(m_host->asked(), QStringList{"lock"});

        QVERIFY(c.send(get("/command/lockworkstation", authorize(stale, "/command/lockworkstation"))));
        QVERIFY(c.answer().startsWith("HTTP/1.1 200 OK\r\n"));
        QCOMPARE(m_host->asked(), (QStringList{"lock", "lock"}));
    }

    void idleSweep() {
        m_fakeMs = 1000000;
        RawClient a(m_port), b(m_port);
        QVERIFY(a.send(get("/")));
        QVERIFY(!a.answer().isEmpty());
        QTRY_COMPARE(m_server->connectionCount(), 2);
        m_fakeMs += 9000;
        QVERIFY(b.send("G")); // b is active now, a was 9 s ago
        QTRY_VERIFY(std::any_of(m_server->connections().begin(), m_server->connections().end(),
                                [](HttpConnection* c) { return c->bufferedBytes() == 1; }));
        m_server->sweep();
        QCOMPARE(m_server->connectionCount(), 2);
        m_fakeMs += 1500; // a: 10.5 s idle, b: 1.5 s
        m_server->sweep();
        QCOMPARE(m_server->connectionCount(), 1);
        QVERIFY(a.waitEof());
        m_fakeMs += 10000;
        m_server->sweep();
        QCOMPARE(m_server->connectionCount(), 0);
        QVERIFY(b.waitEof());
    }

    // A connection half-closed after its last answer waits for the client
    // 10 s, or only 5 s when that answer was an error.
    void halfClosedConnectionLingers_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("idleSec");
        QTest::newRow("page") << QByteArray("/") << 10;
        QTest::newRow("error answer") << QByteArray("/missing.html") << 5;
    }

    void halfClosedConnectionLingers() {
        QFETCH(QByteArray, path);
        QFETCH(int, idleSec);
        m_fakeMs = 1000000;
        RawClient c(m_port);
        QVERIFY(c.send(get(path, basicAuth, " HTTP/1.0")));
        QVERIFY(!c.answer().isEmpty());
        QVERIFY(c.waitEof());
        QCOMPARE(m_server->connectionCount(), 1);
        m_fakeMs += idleSec * 1000 - 500;
        m_server->sweep();
        QCOMPARE(m_server->connectionCount(), 1);
        m_fakeMs += 1000;
        m_server->sweep();
        QCOMPARE(m_server->connectionCount(), 0);
    }

    // A head has 10 s from its first byte, however steadily its bytes come;
    // bytes after a connection's last answer keep it open no longer.
    void slowPeersAreClosed_data() {
        QTest::addColumn<QByteArray>("first"); // answered before the trickle starts
        QTest::newRow("a head, a byte a second") << QByteArray();
        QTest::newRow("bytes after the last answer") << get("/", basicAuth + "Connection: close\r\n");
    }

    void slowPeersAreClosed() {
        QFETCH(QByteArray, first);
        const qint64 start = 1000000;
        m_fakeMs = start;
        RawClient c(m_port);
        if (!first.isEmpty()) {
            QVERIFY(c.send(first));
            QVERIFY(!c.answer().isEmpty());
        }
        QTRY_COMPARE(m_server->connectionCount(), 1);
        QPointer<HttpConnection> conn = m_server->connections().first();
        const qint64 received = conn->bytesReceived();
        const QByteArray trickle = "GET /command/lockworkstation HTTP/1.1\r\n";
        for (int second = 0;; ++second) {
            m_fakeMs = start + second * 1000;
            m_server->sweep();
            if (second == 11)
                break;
            QCOMPARE(m_server->connectionCount(), 1);
            QVERIFY(c.send(trickle.mid(second, 1)));
            QTRY_COMPARE(conn->bytesReceived(), received + second + 1);
        }
        QCOMPARE(m_server->connectionCount(), 0);
        QVERIFY(c.waitEof());
        QVERIFY(m_host->asked().isEmpty());
    }

    // Out of descriptors, accepting pauses and resumes: no busy loop, and a
    // new client gets in, at once when an idle connection makes room.
    void outOfDescriptors_data() {
        QTest::addColumn<bool>("idleConnection");
        QTest::newRow("a descriptor freed later") << false;
        QTest::newRow("an idle connection makes room") << true;
    }

    void outOfDescriptors() {
        QFETCH(bool, idleConnection);
        RawClient idle;
        if (idleConnection) {
            QVERIFY(idle.connectTo(m_port));
            QVERIFY(idle.send(get("/")));
            QCOMPARE(bodyOf(idle.answer()), menu());
        }
        rlimit saved{};
        ::getrlimit(RLIMIT_NOFILE, &saved);
        std::vector<int> filler;
        const auto restore = qScopeGuard([&] {
            for (int fd : filler)
                ::close(fd);
            ::setrlimit(RLIMIT_NOFILE, &saved);
        });
        int highest = 0;
        const QStringList open =
            QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& fd : open)
            highest = std::max(highest, fd.toInt());
        rlimit low = saved;
        low.rlim_cur = rlim_t(highest + 8);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            filler.push_back(fd);
        QCOMPARE(errno, EMFILE);
        // The client takes the last descriptor; the server has none left.
        ::close(filler.back());
        filler.pop_back();
        RawClient late;
        QVERIFY(late.connectTo(m_port));
        if (idleConnection) {
            QVERIFY2(idle.waitEof(), qPrintable(QStringLiteral("%1 failures, %2 open")
                                                    .arg(m_server->acceptFailures())
                                                    .arg(m_server->connectionCount())));
        } else {
            QTRY_VERIFY(m_server->acceptFailures() >= 3);
            ::close(filler.back());
            filler.pop_back();
        }
        QVERIFY(late.send(get("/")));
        QCOMPARE(bodyOf(late.answer()), menu());
        QVERIFY2(m_server->acceptFailures() <= 10, qPrintable(QString::number(m_server->acceptFailures())));
    }

    // The sweep runs every 5 s from the first connection, one sweep past the
    // last one (to give its memory back), and not while nobody is connected.
    void sweepRunsOnlyWhileAConnectionIsOpen() {
        QVERIFY(!m_server->sweeping());
        m_fakeMs = 0;
        RawClient a(m_port);
        QTRY_COMPARE(m_server->connectionCount(), 1);
        QVERIFY(m_server->sweeping());
        m_fakeMs = 60000;
        // Slack for a busy machine; the sweep itself is due after 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectionCount(), 0, 20000);
        QVERIFY(a.waitEof());
        QVERIFY(m_server->sweeping());
        m_server->sweep();
        QVERIFY(!m_server->sweeping());

        // Closed and opened again, by the client; two at once, one left open.
        for (int round = 0; round < 2; ++round) {
            RawClient b(m_port), c(m_port);
            QTRY_COMPARE(m_server->connectionCount(), 2);
            QVERIFY(m_server->sweeping());
            b.close();
            QTRY_COMPARE(m_server->connectionCount(), 1);
            m_server->sweep();
            m_server->sweep();
            QVERIFY(m_server->sweeping());
            c.close();
            QTRY_COMPARE(m_server->connectionCount(), 0);
            QVERIFY(m_server->sweeping());
            m_server->sweep();
            QVERIFY(!m_server->sweeping());
        }

        // A server stopped with a connection open sweeps once more, to give
        // back what the connection held, then no more; one stopped with none
        // open has nothing to give back; a started one sweeps only once
        // spoken to.
        RawClient d(m_port);
        QTRY_VERIFY(m_server->sweeping());
        m_server->stop();
        QVERIFY(m_server->sweeping());
        m_server->sweep();
        QVERIFY(!m_server->sweeping());
        m_server->setPort(QString::number(m_port));
        m_server->start();
        QVERIFY(!m_server->sweeping());
        m_server->stop();
        QVERIFY(!m_server->sweeping());
        m_server->setPort(QString::number(m_port));
        m_server->start();
        QVERIFY(!m_server->sweeping());
    }

    void startErrors() {
        // The port is held by the server of init(): a second one cannot bind.
        HttpServer other;
        other.address = QStringLiteral("127.0.0.1");
        other.setPort(QString::number(m_port));
        try {
            other.start();
            QFAIL("started on a port in use");
        } catch (const HttpServerError& e) {
            QCOMPARE(e.text(), QStringLiteral("Address already in use (#98 in Bind)"));
        }
        QCOMPARE(other.port(), QStringLiteral("0"));
        QVERIFY(!other.isListening());

        // A port text that names no port is refused before any socket opens.
        for (const char* port : {"70000", "0", "80x", ""}) {
            other.setPort(QString::fromLatin1(port));
            try {
                other.start();
                QFAIL(port);
            } catch (const HttpServerError& e) {
                QCOMPARE(e.text(), QStringLiteral("Invalid argument (#22 in Bind)"));
            }
            QCOMPARE(other.port(), QStringLiteral("0"));
        }

        // Stop, then start on another port.
        m_server->stop();
        QCOMPARE(m_server->port(), QStringLiteral("0"));
        QVERIFY(!RawClient().connectTo(m_port));
        const quint16 port = freeLoopbackPort();
        m_server->setPort(QString::number(port));
        m_server->start();
        RawClient c(port);
        QVERIFY(c.send(get("/")));
        QVERIFY(c.answer().startsWith("HTTP/1.1 200 OK\r\n"));

        // Start while listening: the server moves to the port set now.
        const quint16 next = freeLoopbackPort();
        m_server->setPort(QString::number(next));
        m_server->start();
        QCOMPARE(m_server->port(), QString::number(next));
        QVERIFY(c.waitEof());
        RawClient d(next);
        QVERIFY(d.send(get("/")));
        QVERIFY(d.answer().startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(!RawClient().connectTo(port));
    }

    void stopClosesConnections() {
        RawClient c(m_port);
        QVERIFY(c.send(get("/")));
        QVERIFY(!c.answer().isEmpty());
        m_server->stop();
        QVERIFY(c.waitEof());
        QCOMPARE(m_server->connectionCount(), 0);
    }

    void staticFiles() {
        put(docDir() + QStringLiteral("/index.html"), "<p>home</p>");
        put(docDir() + QStringLiteral("/notes.txt"), "0123456789abcdefghij");
        put(m_dir->path() + QStringLiteral("/secret.txt"), "secret");
        QVERIFY(QFile::link(m_dir->path() + QStringLiteral("/secret.txt"), docDir() + QStringLiteral("/s.txt")));
        const QDateTime modified = QFileInfo(docDir() + QStringLiteral("/notes.txt")).lastModified();

        RawClient c(m_port);
        QVERIFY(c.send(get("/notes.txt")));
        QByteArray a = c.answer();
        QCOMPARE(headerLines(a),
                 (QList<QByteArray>{"HTTP/1.1 200 OK", "Content-Type: text/plain", "Content-Length: 20",
                                    "Accept-Ranges: bytes", "Last-Modified: " + httpanswer::httpDate(modified)}));
        QCOMPARE(bodyOf(a), QByteArray("0123456789abcdefghij"));

        // HEAD / is the folder's default document, without a body.
        QVERIFY(c.send("HEAD / HTTP/1.1\r\n" + hostLine + basicAuth + "\r\n"));
        a = c.answer(false);
        QCOMPARE(headerLines(a).mid(0, 3),
                 (QList<QByteArray>{"HTTP/1.1 200 OK", "Content-Type: text/html", "Content-Length: 11"}));
        QVERIFY(c.send(get("/notes.txt", basicAuth + "Range: bytes=2-4\r\n")));
        a = c.answer();
        QCOMPARE(headerLines(a).mid(0, 4),
                 (QList<QByteArray>{"HTTP/1.1 206 Partial Content", "Content-Type: text/plain", "Content-Length: 3",
                                    "Content-Range: bytes 2-4/20"}));
        QCOMPARE(bodyOf(a), QByteArray("234"));
        QVERIFY(c.send(get("/notes.txt", basicAuth + "Range: bytes=0-0,-2\r\n")));
        a = c.answer();
        QVERIFY(headerLines(a).value(1).startsWith("Content-Type: multipart/byteranges; boundary="));
        QVERIFY(bodyOf(a).contains("Content-Range: bytes 0-0/20\r\n\r\n0\r\n--"));
        QVERIFY(bodyOf(a).contains("Content-Range: bytes 18-19/20\r\n\r\nij\r\n--"));
        QVERIFY(c.send(get("/notes.txt", basicAuth + "Range: bytes=20-\r\n")));
        QCOMPARE(headerLines(c.answer()).value(0), QByteArray("HTTP/1.1 416 Requested Range Not Satisfiable"));

        // "+" in a path is a plus; only a query has blanks written so.
        put(docDir() + QStringLiteral("/a+b.txt"), "plus");
        put(docDir() + QStringLiteral("/a b.txt"), "blank");
        QVERIFY(c.send(get("/a+b.txt")));
        QCOMPARE(bodyOf(c.answer()), QByteArray("plus"));
        QVERIFY(c.send(get("/a%20b.txt")));
        QCOMPARE(bodyOf(c.answer()), QByteArray("blank"));

        const QList<QByteArray> notFound = {"/s.txt", "/s.txt%00", "/missing.txt"};
        for (const QByteArray& path : notFound) {
            QVERIFY(c.send(get(path)));
            QCOMPARE(headerLines(c.answer()).value(0), QByteArray("HTTP/1.1 404 Not Found"));
        }
        QVERIFY(c.send(get("/%2E%2E/secret.txt")));
        QCOMPARE(headerLines(c.answer()).value(0), QByteArray("HTTP/1.1 403 Forbidden"));
    }

    void largeFileGoesOutInChunks() {
        QByteArray big(3 * 1024 * 1024, '\0');
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7);
        put(docDir() + QStringLiteral("/big.bin"), big);
        RawClient c(m_port);
        // Two requests at once: the second waits for the file to be out.
        QVERIFY(c.send(get("/big.bin") + get("/")));
        const QByteArray a = c.answer(true, 30000);
        QCOMPARE(headerLines(a).value(1), QByteArray("Content-Type: application/binary"));
        QCOMPARE(bodyOf(a).size(), big.size());
        for (qsizetype i = 0; i < big.size(); i += 65536)
            QVERIFY2(bodyOf(a).mid(i, 65536) == big.mid(i, 65536), qPrintable(QString::number(i)));
        QCOMPARE(QCryptographicHash::hash(bodyOf(a), QCryptographicHash::Md5),
                 QCryptographicHash::hash(big, QCryptographicHash::Md5));
        QCOMPARE(bodyOf(c.answer()), menu());
    }

    // A client that ends its sending side right after its requests (as
    // "nc -N" does) still gets every answer, a file larger than the system's
    // buffers included; then the server closes too. A head cut short by the
    // end is not answered.
    void halfClosingClient_data() {
        QTest::addColumn<QByteArray>("requests");
        QTest::addColumn<int>("answers");
        QTest::newRow("a large file, then the menu") << get("/big.bin") + get("/") << 2;
        QTest::newRow("a head cut short") << QByteArray("GET / HTTP/1.1\r\n" + hostLine + basicAuth) << 0;
    }

    void halfClosingClient() {
        QFETCH(QByteArray, requests);
        QFETCH(int, answers);
        const QByteArray big(3 * 1024 * 1024, 'b');
        put(docDir() + QStringLiteral("/big.bin"), big);
        RawClient c(m_port);
        QVERIFY(c.send(requests));
        c.halfClose();
        if (answers > 0) {
            const QByteArray a = c.answer(true, 30000);
            QCOMPARE(headerLines(a).value(0), QByteArray("HTTP/1.1 200 OK"));
            QCOMPARE(bodyOf(a).size(), big.size());
            QVERIFY(bodyOf(a) == big);
            QCOMPARE(bodyOf(c.answer()), menu());
        }
        QVERIFY(c.waitEof());
        QCOMPARE(c.pending(), QByteArray());
        QTRY_COMPARE(m_server->connectionCount(), 0);
    }

    void bodiesAndPipelining() {
        RawClient c(m_port);
        // A body is skipped; the request behind it is read as one.
        QVERIFY(c.send("POST /x HTTP/1.1\r\n" + hostLine + basicAuth + "Content-Length: 9\r\n\r\nGET / HTT" +
                       get("/command/sleep") + get("/")));
        QCOMPARE(headerLines(c.answer()).value(0), QByteArray("HTTP/1.1 404 Not Found"));
        QVERIFY(bodyOf(c.answer()).contains("Going to sleep"));
        QCOMPARE(bodyOf(c.answer()), menu());
        QCOMPARE(m_host->asked(), QStringList{"suspend"});

        // A body of unknown length: answered, then the connection ends.
        QVERIFY(c.send("POST / HTTP/1.1\r\n" + hostLine + basicAuth + "Content-Length: 1x\r\n\r\n" +
                       get("/command/shutdown")));
        const QList<QByteArray> h = headerLines(c.answer());
        QCOMPARE(h.value(0), QByteArray("HTTP/1.1 404 Not Found"));
        QVERIFY(h.contains("Connection: Close"));
        QVERIFY(c.waitEof());
        QCOMPARE(m_host->asked(), QStringList{"suspend"});
    }

    // Heads that cannot be read safely get an error answer made of none of
    // their bytes, and the connection closes.
    void refusedHeads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("echo"); // never to be seen in the answer, in any case
        const QByteArray credentials = QByteArray("zol:kelp").toBase64();
        QTest::newRow("CR inside the request line") << "GET / HTTP/1.1\rX-Injected:\tyes\r\n" + basicAuth + "\r\n"
                                                    << QByteArray("400 Bad Request") << QByteArray("Injected");
        QTest::newRow("over-long request line, then credentials")
            << "GET /" + QByteArray(70000, 'a') + " HTTP/1.1\r\nAuthorization: Basic " + credentials + "\r\n\r\n"
            << QByteArray("414 URI Too Long") << credentials;
        // Once answered 401 with a page of 520 KB, pipelined a hundred times.
        QTest::newRow("request line of 65,000 bytes")
            << "GET /" + QByteArray(65000 - 14, '\xe0') + " HTTP/1.1\r\n" + hostLine + "\r\n"
            << QByteArray("414 URI Too Long") << QByteArray("&agrave;");
        QTest::newRow("two different lengths")
            << "GET /command/lockworkstation HTTP/1.1\r\n" + hostLine + basicAuth +
                   "Content-Length: 0\r\nContent-Length: 4\r\n\r\n" + get("/command/shutdown")
            << QByteArray("400 Bad Request") << QByteArray("lockworkstation");
        QTest::newRow("NUL in a header value")
            << "GET /command/lockworkstation HTTP/1.1\r\n" + hostLine + basicAuth + QByteArray("X: a\0b\r\n\r\n", 9)
            << QByteArray("400 Bad Request") << QByteArray("lockworkstation");
        QTest::newRow("CR alone in a header value")
            << "GET /command/lockworkstation HTTP/1.1\r\n" + hostLine + basicAuth + "X: a\rContent-Length: 4\r\n\r\n" +
                   get("/command/shutdown")
            << QByteArray("400 Bad Request") << QByteArray("lockworkstation");
        QTest::newRow("blank before the colon")
            << "POST / HTTP/1.1\r\n" + basicAuth + "Transfer-Encoding : chunked\r\n\r\n0\r\n\r\n" + get("/")
            << QByteArray("400 Bad Request") << QByteArray("chunked");
        QTest::newRow("one-byte header lines")
            << "GET /command/lockworkstation HTTP/1.1\r\n" + basicAuth + QByteArray("a\r\n").repeated(5000) + "\r\n"
            << QByteArray("431 Request Header Fields Too Large") << QByteArray("lockworkstation");
    }

    void refusedHeads() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, echo);
        RawClient c(m_port);
        QVERIFY(c.send(bytes));
        const QByteArray a = c.answer();
        const QList<QByteArray> h = headerLines(a);
        QCOMPARE(h.value(0), "HTTP/1.1 " + status);
        QVERIFY(h.contains("Connection: Close"));
        QVERIFY2(!a.toLower().contains(echo.toLower()), a.constData());
        QVERIFY(c.waitEof());
        QVERIFY(m_host->asked().isEmpty());
        c.close();
        QTRY_COMPARE(m_server->connectionCount(), 0);
    }

    // Pipelined requests are read only as the answers before them go out:
    // a peer that does not read holds at most the bound of unsent answers
    // (each request here had a 401 page of 520 KB once, a hundred of them
    // on one connection).
    void pipelinedRequestsWaitForTheReader() {
        m_server->maxUnsentBytes = 8 * 1024;
        int read = 0;
        const auto onGetDocument = m_server->onGetDocument;
        m_server->onGetDocument = [&](const HttpRequest& request, HttpGetFlag flags) {
            ++read;
            return onGetDocument(request, flags);
        };
        // Without credentials: each answer a 401 page of about 2 KB.
        const QByteArray request = get("/" + QByteArray(2000, '\xe0'), QByteArray());
        // Small buffers on both ends: what the system takes for a peer that
        // does not read is a few KB, not megabytes.
        RawClient c;
        QVERIFY(c.connectTo(m_port, 10000, nullptr, 4096));
        QTRY_COMPARE(m_server->connectionCount(), 1);
        const int serverEnd = c.serverEnd();
        QVERIFY(serverEnd >= 0);
        const int sendBuffer = 4096;
        QVERIFY(::setsockopt(serverEnd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer) == 0);
        QVERIFY(c.send(request.repeated(100)));
        QTest::qWait(300);
        QVERIFY2(read < 50, qPrintable(QString::number(read)));
        for (int i = 0; i < 100; ++i) {
            const QByteArray a = c.answer();
            QCOMPARE(headerLines(a).value(0), QByteArray("HTTP/1.1 401 Access Denied"));
            QVERIFY2(a.size() < 2500, qPrintable(QString::number(a.size())));
        }
        QVERIFY(c.waitEof()); // the hundredth was the last
        QCOMPARE(read, 100);
        QVERIFY(m_host->asked().isEmpty());
    }

    // The status line names HTTP/1.0 or HTTP/1.1, whatever the request wrote.
    void statusLineVersion_data() {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::newRow("unknown text") << QByteArray(" FOO/9") << QByteArray("HTTP/1.1 200 OK");
        QTest::newRow("HTTP/2.0") << QByteArray(" HTTP/2.0") << QByteArray("HTTP/1.1 200 OK");
        QTest::newRow("8-bit byte") << QByteArray(" HTTP/1.\xb1") << QByteArray("HTTP/1.1 200 OK");
        QTest::newRow("lower-case 1.0") << QByteArray(" http/1.0") << QByteArray("HTTP/1.0 200 OK");
    }

    void statusLineVersion() {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, statusLine);
        RawClient c(m_port);
        QVERIFY(c.send(get("/", basicAuth, version)));
        QCOMPARE(headerLines(c.answer()).value(0), statusLine);
    }

    void badInput_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("binary request line") << QByteArray("\x00\x01\x02\xff\xfe\r\n\r\n", 9);
        QTest::newRow("method only") << QByteArray("GET\r\n\r\n");
        QTest::newRow("blanks only") << QByteArray("     \r\n\r\n");
        QTest::newRow("header without colon")
            << get("/command/shutdown", "Authorization Basic " + QByteArray("zol:kelp").toBase64() + "\r\n");
        QTest::newRow("negative length") << get("/command/shutdown", QByteArray("Content-Length: -1\r\n"));
        QTest::newRow("huge length") << QByteArray(
            "POST / HTTP/1.1\r\nContent-Length: 9223372036854775807999\r\n\r\nxx");
        QTest::newRow("invalid Base64") << get("/command/shutdown", QByteArray("Authorization: Basic \xff\xfe==\r\n"));
        QTest::newRow("Digest repeated") << get("/command/shutdown",
                                                QByteArray("Authorization: Digest username=\"zol\", username=\"x\", "
                                                           "realm=\"Quellwatt\", nonce=\"AAAA\"\r\n"));
        QTest::newRow("Digest nonce not Base64")
            << get("/command/shutdown", QByteArray("Authorization: Digest username=\"zol\", realm=\"Quellwatt\", "
                                                   "nonce=\"!!!!\", uri=\"/command/shutdown\", response=\"x\"\r\n"));
        QTest::newRow("Digest scheme alone") << get("/command/shutdown", QByteArray("Authorization: Digest \r\n"));
        QTest::newRow("non-ASCII everywhere")
            << QByteArray("G\xc3\x89T /command/\xe2\x80\xaeshutdown HTTP/1.\xb1\r\nX\xff: \x80\x81\r\n\r\n");
        QTest::newRow("NUL in path") << get(QByteArray("/command/shutdown\0x", 19));
        QTest::newRow("CR alone in lines") << QByteArray("GET /\rcommand/shutdown HTTP/1.1\r\r\n\r\n");
    }

    void badInput() {
        QFETCH(QByteArray, bytes);
        {
            RawClient c(m_port);
            QVERIFY(c.send(bytes));
            const QByteArray a = c.answer();
            QVERIFY2(a.isEmpty() || QRegularExpression(QStringLiteral("^[^\r\n]* [1-5]\\d\\d [A-Za-z ]+\r\n"))
                                        .match(QString::fromLatin1(a))
                                        .hasMatch(),
                     a.constData());
        }
        QVERIFY(m_host->asked().isEmpty());
        RawClient after(m_port);
        QVERIFY(after.send(get("/")));
        QCOMPARE(bodyOf(after.answer()), menu());
    }

    // A burst of clients gets in while the program is busy elsewhere: the
    // system queues them (a short listen backlog drops their SYNs, and they
    // wait a second and more for the system to repeat them).
    void burstWhileBusy() {
        std::vector<int> fds;
        const auto closeAll = qScopeGuard([&] {
            for (int fd : fds)
                ::close(fd);
        });
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(m_port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < 64; ++i) {
            fds.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
            ::connect(fds.back(), reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        }
        // No event is handled meanwhile: the server accepts none of them.
        std::vector<pollfd> waiting;
        for (int fd : fds)
            waiting.push_back({fd, POLLOUT, 0});
        int connected = 0;
        for (QDeadlineTimer deadline(3000); !deadline.hasExpired() && connected < int(fds.size());) {
            ::poll(waiting.data(), waiting.size(), 10);
            connected =
                int(std::count_if(waiting.begin(), waiting.end(), [](const pollfd& p) { return p.revents & POLLOUT; }));
        }
        QCOMPARE(connected, int(fds.size()));
        QTRY_COMPARE(m_server->connectionCount(), int(fds.size()));
    }

    // At the cap a new connection closes the one that has waited longest
    // for a complete head, or else the one idle longest.
    void connectionCap_data() {
        QTest::addColumn<int>("served"); // of the connections at the cap, the first ones served a request
        QTest::addColumn<int>("closed"); // the one closed for the new connection
        QTest::newRow("slow heads go first") << 1 << 1;
        QTest::newRow("else the oldest idle") << 256 << 0;
    }

    void connectionCap() {
        QFETCH(int, served);
        QFETCH(int, closed);
        QCOMPARE(m_server->maxClients, 256);
        std::vector<std::unique_ptr<RawClient>> open;
        for (int i = 0; i < 256; ++i) {
            open.push_back(std::make_unique<RawClient>(m_port));
            if (i < served) {
                QVERIFY(open.back()->send(get("/")));
                QVERIFY(!open.back()->answer().isEmpty());
            } else {
                QVERIFY(open.back()->send("GET / HTTP/1.1\r\n"));
            }
        }
        QTRY_COMPARE(m_server->connectionCount(), 256);
        QTRY_VERIFY(std::all_of(m_server->connections().begin(), m_server->connections().end(),
                                [](HttpConnection* c) { return c->standing() != HttpConnection::Standing::Busy; }));
        RawClient late(m_port);
        QVERIFY(late.send(get("/")));
        QCOMPARE(bodyOf(late.answer()), menu());
        QVERIFY(open[closed]->waitEof());
        QCOMPARE(m_server->connectionCount(), 256);
        for (int i = 0; i < 256; ++i) {
            if (i == closed)
                continue;
            open[i]->pull();
            QVERIFY2(open[i]->pending().isEmpty() && !open[i]->atEof(), qPrintable(QString::number(i)));
        }
    }

    void tricklingClientsDoNotDelayOthers() {
        // 1,000 clients that each send one byte of a request per second.
        std::vector<std::unique_ptr<RawClient>> slow;
        const int count = qEnvironmentVariableIntValue("TRICKLERS") ? qEnvironmentVariableIntValue("TRICKLERS") : 1000;
        // Both ends of every connection live in this process.
        rlimit files{};
        ::getrlimit(RLIMIT_NOFILE, &files);
        const rlim_t needed = rlim_t(2 * count + 100);
        if (files.rlim_cur < needed) {
            if (files.rlim_max < needed)
                QSKIP("the limit on open files is too low for this test");
            files.rlim_cur = needed;
            QVERIFY(::setrlimit(RLIMIT_NOFILE, &files) == 0);
        }
        // What is looked at is many connections, not their cap.
        m_server->maxClients = 0;
        for (int i = 0; i < count; ++i) {
            slow.push_back(std::make_unique<RawClient>());
            QVERIFY(slow.back()->connectTo(m_port));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectionCount(), count, 30000);
        const QByteArray slowRequest = get("/command/shutdown");
        // Each round one more byte from every slow connection, and right
        // behind those 1,000 bytes another client's request, which is
        // answered. How long it waits is measured by bench/http/attack.py
        // (slowloris), not here.
        for (int round = 0; round < 5; ++round) {
            for (auto& s : slow)
                QVERIFY(s->send(slowRequest.mid(round, 1)));
            RawClient c(m_port);
            c.send(get("/"));
            QCOMPARE(bodyOf(c.answer()), menu());
        }
        // None of the slow requests is complete, so none was answered, and
        // no action ran; every slow connection is still open (the last
        // other client's is closed once the server has seen it go).
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectionCount(), count, 10000);
        QVERIFY(m_host->asked().isEmpty());
        for (auto& s : slow) {
            s->pull();
            QVERIFY(s->pending().isEmpty());
        }
    }
};

static RegisterTest<TestHttpServer> registerTestHttpServer;

#include "tst_server.moc"

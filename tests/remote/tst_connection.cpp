// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/descriptortransport.h"
#include "remote/http/httpconnection.h"
#include "tests/remote/rawclient.h"
#include "tests/remote/testlist.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

#include <cstring>

namespace {

using Kind = HttpResponse::Kind;

// A request handler that records what its connection handed it and answers
// from a script, as a site would: the connection alone, without a server.
struct FakeRequestHandler : HttpRequestHandler {
    QList<HttpRequest> requests;
    QList<HttpResponse> script; // the answers in turn; then 404
    QStringList events;

    HttpResponse handleRequest(const HttpRequest& request) override {
        requests << request;
        events << QStringLiteral("handle ") + QString::fromLatin1(request.head.path);
        return script.isEmpty() ? HttpResponse::of(Kind::NotFound) : script.takeFirst();
    }
};

// Keeps the accepted descriptors as they are, as the server's own accept
// does.
struct DescriptorListener : QTcpServer {
    QList<qintptr> accepted;
    void incomingConnection(qintptr descriptor) override { accepted << descriptor; }
};

// A raw client on one end of a loopback connection, an HttpConnection with
// the fake handler on the other.
struct ConnectionRig {
    DescriptorListener listener;
    RawClient client;
    FakeRequestHandler handler;
    QElapsedTimer clock;
    HttpConnection* connection = nullptr;

    bool open() {
        clock.start();
        if (!listener.listen(QHostAddress::LocalHost, 0) || !client.connectTo(listener.serverPort()) ||
            !listener.waitForNewConnection(10000) || listener.accepted.isEmpty())
            return false;
        connection = new HttpConnection(handler, std::make_unique<DescriptorTransport>(listener.accepted.takeFirst()),
                                        HttpConnectionLimits(), [this] { return clock.elapsed(); });
        return true;
    }
    ~ConnectionRig() { delete connection; }
};

// A transport that always has another request waiting, as a peer has that
// sends its next one the moment it gets an answer: each read hands over one
// request, and it tells of more while it has them.
struct EndlessPeer final : HttpTransport {
    int requestsLeft = 0;
    int reads = 0;
    QByteArray written;
    bool readable = false; // a readable event is due

    qint64 read(char* data, qint64 size) override {
        if (requestsLeft == 0)
            return 0;
        ++reads;
        --requestsLeft;
        const QByteArray request = "GET /" + QByteArray::number(reads) + " HTTP/1.1\r\nHost: example\r\n\r\n";
        Q_ASSERT(request.size() <= size);
        std::memcpy(data, request.constData(), size_t(request.size()));
        return request.size();
    }
    void pauseReading() override { readable = false; }
    bool resumeReading() override {
        readable = requestsLeft > 0;
        return false;
    }
    void write(const char* data, qint64 size) override { written.append(data, size); }
    qint64 unsent() const override { return 0; }
    void finishSending() override {}
    void abort() override {}
    QHostAddress peerAddress() const override { return QHostAddress(QHostAddress::LocalHost); }
    bool isTls() const override { return false; }
    // One turn of the event loop: the readable event, if one is due.
    bool turn() {
        if (!readable || !m_listener)
            return false;
        m_listener->transportReadable();
        return true;
    }
};

QByteArray statusLineOf(const QByteArray& answer) {
    return answer.left(answer.indexOf("\r\n"));
}

} // namespace

// The connection's side of the seam: it hands each request to its handler
// and writes the answer it gets back, whatever the handler is.
class TestHttpConnection : public QObject {
    Q_OBJECT
private slots:
    // Pipelined requests reach the handler one at a time, in order, with
    // what the reader read; an answer's afterSent runs once its bytes are
    // on the wire and before the next request is handed over.
    void handsEachRequestOverAndSendsItsAnswerFirst() {
        ConnectionRig rig;
        QVERIFY(rig.open());
        HttpResponse first = HttpResponse::page(QByteArray(), QByteArray(), "Pragma: no-cache\r\n", "first page");
        first.afterSent = [&rig] {
            rig.handler.events << (rig.client.peek().contains("first page") ? QStringLiteral("after /a, on the wire")
                                                                            : QStringLiteral("after /a, not sent"));
        };
        rig.handler.script << first << HttpResponse::page("202 Accepted", "text/plain", QByteArray(), "second");
        QVERIFY(rig.client.send("GET /a?x=1 HTTP/1.1\r\nHost: example\r\n\r\nGET /b HTTP/1.0\r\n\r\n"));

        const QByteArray a = rig.client.answer();
        QVERIFY2(a.startsWith("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"), a.constData());
        QVERIFY(a.contains("\r\nPragma: no-cache\r\n"));
        QVERIFY(a.endsWith("\r\n\r\nfirst page"));
        const QByteArray b = rig.client.answer();
        QVERIFY2(b.startsWith("HTTP/1.0 202 Accepted\r\nContent-Type: text/plain\r\n"), b.constData());
        QVERIFY(b.endsWith("\r\n\r\nsecond"));
        // HTTP/1.0 without keep-alive: the last answer ends the connection.
        QVERIFY(rig.client.waitEof());

        QCOMPARE(rig.handler.events, (QStringList{"handle /a", "after /a, on the wire", "handle /b"}));
        QCOMPARE(rig.handler.requests.size(), 2);
        const HttpRequest& r = rig.handler.requests[0];
        QCOMPARE(r.head.method, QByteArray("GET"));
        QCOMPARE(r.head.params, QByteArray("x=1"));
        QCOMPARE(r.head.headerLines, QByteArrayList{"Host: example"});
        QCOMPARE(r.head.versionNumber, 11);
        QCOMPARE(r.peer, QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(rig.handler.requests[1].head.versionNumber, 10);
    }

    // Each kind of answer in the connection's own bytes: the status line of
    // the request's version, HEAD without a body, and a connection that
    // stays open after it (a next request is answered) unless the answer
    // closes it.
    // A peer whose next request is always there gets one read a turn of the
    // event loop, so it cannot hold the loop (and every other connection)
    // for as long as it keeps sending.
    void readsOnceATurn() {
        FakeRequestHandler handler;
        auto owned = std::make_unique<EndlessPeer>();
        EndlessPeer* peer = owned.get();
        peer->requestsLeft = 50;
        peer->readable = true;
        QElapsedTimer clock;
        clock.start();
        HttpConnection connection(handler, std::move(owned), HttpConnectionLimits(),
                                  [&clock] { return clock.elapsed(); });
        QVERIFY(peer->turn());
        QCOMPARE(peer->reads, 1);
        QCOMPARE(handler.requests.size(), 1);
        // The rest in later turns, one each, all answered in order.
        int turns = 1;
        while (peer->turn())
            ++turns;
        QCOMPARE(turns, 50);
        QCOMPARE(handler.requests.size(), 50);
        QCOMPARE(handler.requests.last().head.path, QByteArray("/50"));
        QCOMPARE(peer->written.count("HTTP/1.1 404 Not Found\r\n"), 50);
    }

    void writesEachKindOfAnswer_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::addColumn<QByteArray>("headerLine"); // one line the head holds
        QTest::addColumn<bool>("closes");
        QTest::newRow("401 with the handler's challenge")
            << QByteArray("GET") << int(Kind::AccessDenied) << QByteArray("HTTP/1.1 401 Access Denied")
            << QByteArray("WWW-Authenticate: Basic Realm=\"test\"") << false;
        QTest::newRow("403") << QByteArray("GET") << int(Kind::Forbidden) << QByteArray("HTTP/1.1 403 Forbidden")
                             << QByteArray("Content-Type: text/html") << false;
        QTest::newRow("404 to HEAD, no body")
            << QByteArray("HEAD") << int(Kind::NotFound) << QByteArray("HTTP/1.1 404 Not Found")
            << QByteArray("Content-Type: text/html") << false;
        QTest::newRow("501") << QByteArray("PUT") << int(Kind::NotImplemented)
                             << QByteArray("HTTP/1.1 501 Unimplemented") << QByteArray("Content-Type: text/plain")
                             << false;
        QTest::newRow("421") << QByteArray("GET") << int(Kind::Misdirected)
                             << QByteArray("HTTP/1.1 421 Misdirected Request") << QByteArray("Content-Type: text/html")
                             << false;
        QTest::newRow("429 with its wait")
            << QByteArray("GET") << int(Kind::TooManyRequests) << QByteArray("HTTP/1.1 429 Too Many Requests")
            << QByteArray("Retry-After: 7") << false;
        QTest::newRow("400 closes") << QByteArray("GET") << int(Kind::BadRequest)
                                    << QByteArray("HTTP/1.1 400 Bad Request") << QByteArray("Connection: Close")
                                    << true;
    }

    void writesEachKindOfAnswer() {
        QFETCH(QByteArray, method);
        QFETCH(int, kind);
        QFETCH(QByteArray, statusLine);
        QFETCH(QByteArray, headerLine);
        QFETCH(bool, closes);
        ConnectionRig rig;
        QVERIFY(rig.open());
        HttpResponse response = HttpResponse::of(Kind(kind));
        response.challengeLines = "WWW-Authenticate: Basic Realm=\"test\"\r\n";
        response.retryAfterSec = 7;
        rig.handler.script << response;
        QVERIFY(rig.client.send(method + " /x HTTP/1.1\r\nHost: example\r\n\r\n"));
        const QByteArray a = rig.client.answer(method != "HEAD");
        QCOMPARE(statusLineOf(a), statusLine);
        QVERIFY2(a.contains("\r\n" + headerLine + "\r\n"), a.constData());
        if (closes) {
            QVERIFY(rig.client.waitEof());
            QCOMPARE(rig.client.pending(), QByteArray());
            return;
        }
        // Nothing stands between this answer and the next one (HEAD: no body).
        QVERIFY(rig.client.send("GET /next HTTP/1.1\r\nHost: example\r\n\r\n"));
        QCOMPARE(statusLineOf(rig.client.answer()), QByteArray("HTTP/1.1 404 Not Found"));
        QCOMPARE(rig.handler.requests.size(), 2);
    }
};

static RegisterTest<TestHttpConnection> registered;
#include "tst_connection.moc"

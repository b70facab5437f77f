// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httprequestreader.h"
#include "tests/remote/testlist.h"

#include <QTest>

// The request reader on bytes alone: each case is fed whole, byte by byte,
// and with a second request pipelined behind it.
class TestRequestReader : public QObject {
    Q_OBJECT

    static QString summary(const HttpRequestHead& h) {
        QStringList s{QString::fromLatin1(h.method),
                      QString::fromLatin1(h.path),
                      QStringLiteral("[") + QString::fromLatin1(h.params) + QStringLiteral("]"),
                      QString::fromLatin1(h.version),
                      QString::number(h.versionNumber),
                      h.keepAlive ? QStringLiteral("ka") : QStringLiteral("-"),
                      h.keepAliveRequested ? QStringLiteral("kar") : QStringLiteral("-"),
                      QStringLiteral("cl=") + QString::number(h.contentLength),
                      h.bodyUnframed ? QStringLiteral("unframed") : QStringLiteral("framed"),
                      QStringLiteral("h=") + QString::number(h.headerLines.size())};
        if (!h.authorization.isEmpty())
            s << QStringLiteral("auth=") + QString::fromLatin1(h.authorization);
        if (!h.range.isEmpty())
            s << QStringLiteral("range=") + QString::fromLatin1(h.range);
        return s.join(QLatin1Char(' '));
    }

    // Every complete request (and refusal) the reader reports.
    static QStringList run(HttpRequestReader& reader) {
        QStringList out;
        for (;;) {
            switch (reader.next()) {
            case HttpRequestReader::Event::NeedData:
                return out;
            case HttpRequestReader::Event::EndOfHead:
                out << summary(reader.head());
                break;
            case HttpRequestReader::Event::Refused:
                out << QStringLiteral("REFUSED %1").arg(reader.refusalStatus());
                break;
            default:
                break;
            }
        }
    }

    static QStringList feedWhole(const QByteArray& bytes) {
        HttpRequestReader r;
        r.receive(bytes);
        return run(r);
    }

    static QStringList feedBytewise(const QByteArray& bytes) {
        HttpRequestReader r;
        QStringList out;
        for (char c : bytes) {
            r.receive(&c, 1);
            out << run(r);
        }
        return out;
    }

private slots:
    void cases_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("pipelines"); // a request behind it is read too

        QTest::newRow("plain 1.1") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n")
                                   << QStringList{"GET / [] HTTP/1.1 11 ka - cl=0 framed h=1"} << true;
        QTest::newRow("LF only") << QByteArray("GET /a HTTP/1.1\nHost: x\n\n")
                                 << QStringList{"GET /a [] HTTP/1.1 11 ka - cl=0 framed h=1"} << true;
        QTest::newRow("no version is 1.0")
            << QByteArray("GET /x\r\n\r\n") << QStringList{"GET /x [] HTTP/1.0 10 - - cl=0 framed h=0"} << true;
        QTest::newRow("method and version upper-cased, path kept")
            << QByteArray("get /A%2f?q=1?r http/1.1\r\n\r\n")
            << QStringList{"GET /A%2f [q=1?r] HTTP/1.1 11 ka - cl=0 framed h=0"} << true;
        QTest::newRow("several blanks") << QByteArray("GET   /p    HTTP/1.1  \r\n\r\n")
                                        << QStringList{"GET /p [] HTTP/1.1 11 ka - cl=0 framed h=0"} << true;
        QTest::newRow("other version is 11")
            << QByteArray("GET / HTTP/2.0\r\n\r\n") << QStringList{"GET / [] HTTP/2.0 11 ka - cl=0 framed h=0"} << true;
        QTest::newRow("1.0 keep-alive asked") << QByteArray("GET / HTTP/1.0\r\nconnection: Keep-Alive\r\n\r\n")
                                              << QStringList{"GET / [] HTTP/1.0 10 ka kar cl=0 framed h=1"} << true;
        QTest::newRow("1.1 close") << QByteArray("GET / HTTP/1.1\r\nConnection: close\r\n\r\n")
                                   << QStringList{"GET / [] HTTP/1.1 11 - - cl=0 framed h=1"} << true;
        QTest::newRow("1.1 keep-alive asked") << QByteArray("GET / HTTP/1.1\r\nConnection:keep-alive\r\n\r\n")
                                              << QStringList{"GET / [] HTTP/1.1 11 ka kar cl=0 framed h=1"} << true;
        QTest::newRow("keep-alive must be the whole value")
            << QByteArray("GET / HTTP/1.0\r\nConnection: keep-alive, x\r\n\r\n")
            << QStringList{"GET / [] HTTP/1.0 10 - - cl=0 framed h=1"} << true;
        QTest::newRow("header without colon kept, not used")
            << QByteArray("GET / HTTP/1.1\r\nConnection close\r\nnonsense\r\n\r\n")
            << QStringList{"GET / [] HTTP/1.1 11 ka - cl=0 framed h=2"} << true;
        QTest::newRow("authorization and range")
            << QByteArray("GET / HTTP/1.1\r\nAUTHORIZATION:   Basic eA==\r\nRange: bytes=0-1\r\n\r\n")
            << QStringList{"GET / [] HTTP/1.1 11 ka - cl=0 framed h=2 auth=Basic eA== range=bytes=0-1"} << true;
        QTest::newRow("body skipped") << QByteArray("POST /f HTTP/1.1\r\nContent-Length: 11\r\n\r\nGET /x HTTP")
                                      << QStringList{"POST /f [] HTTP/1.1 11 ka - cl=11 framed h=1"} << true;
        QTest::newRow("repeated equal length")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nab")
            << QStringList{"POST / [] HTTP/1.1 11 ka - cl=2 framed h=2"} << true;
        QTest::newRow("length no number") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 12x\r\n\r\n")
                                          << QStringList{"POST / [] HTTP/1.1 11 ka - cl=0 unframed h=1"} << false;
        QTest::newRow("negative length") << QByteArray("POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\n")
                                         << QStringList{"POST / [] HTTP/1.1 11 ka - cl=0 unframed h=1"} << false;
        QTest::newRow("huge length") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n")
                                     << QStringList{"POST / [] HTTP/1.1 11 ka - cl=0 unframed h=1"} << false;
        QTest::newRow("repeated length written otherwise")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-length:002 \r\n\r\nab")
            << QStringList{"POST / [] HTTP/1.1 11 ka - cl=2 framed h=2"} << true;
        QTest::newRow("chunked body") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                                      << QStringList{"POST / [] HTTP/1.1 11 ka - cl=0 unframed h=1"} << false;
        QTest::newRow("empty lines before request skipped")
            << QByteArray("\r\n\r\nGET / HTTP/1.1\r\n\r\n") << QStringList{"GET / [] HTTP/1.1 11 ka - cl=0 framed h=0"}
            << true;
        QTest::newRow("only a method") << QByteArray("BREW\r\n\r\n")
                                       << QStringList{"BREW  [] HTTP/1.0 10 - - cl=0 framed h=0"} << true;
        QTest::newRow("non-ASCII bytes, control bytes in a header value")
            << QByteArray("G\xc3\xa9T /\xff\x80x HTTP/1.1\r\nX-\x80: \x01\r\n\r\n", 30)
            << QStringList{QString::fromLatin1("G\xc3\xa9T /\xff\x80x [] HTTP/1.1 11 ka - cl=0 framed h=1")} << true;
        QTest::newRow("request line of exactly 8192 bytes kept")
            << (QByteArray("GET /") + QByteArray(8192 - 14, 'c') + " HTTP/1.1\r\n\r\n")
            << QStringList{"GET /" + QString(8192 - 14, QLatin1Char('c')) + " [] HTTP/1.1 11 ka - cl=0 framed h=0"}
            << true;
        QTest::newRow("header line of exactly 65536 bytes kept")
            << (QByteArray("GET / HTTP/1.1\r\nX: ") + QByteArray(65536 - 4, 'c') + "\r\n\r\n")
            << QStringList{"GET / [] HTTP/1.1 11 ka - cl=0 framed h=1"} << true;
        QTest::newRow("100 header lines") << "GET / HTTP/1.1\r\n" + QByteArray("a:\r\n").repeated(100) + "\r\n"
                                          << QStringList{"GET / [] HTTP/1.1 11 ka - cl=0 framed h=100"} << true;
    }

    // Heads that are refused: nothing after them is read.
    void refused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::newRow("CR inside the request line") << QByteArray("GET / HTTP/1.1\rX-Injected:\tyes\r\n\r\n") << 400;
        QTest::newRow("tab in the request line") << QByteArray("GET\t/ HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("NUL in the path") << QByteArray("GET /\x00x HTTP/1.1\r\n\r\n", 21) << 400;
        QTest::newRow("DEL in the version") << QByteArray("GET / HTTP/1.1\x7f\r\n\r\n") << 400;
        QTest::newRow("request line of 70000 bytes")
            << (QByteArray("GET /") + QByteArray(70000, 'a') + " HTTP/1.1\r\nAuthorization: Basic eA==\r\n\r\n") << 414;
        QTest::newRow("request line of 8193 bytes")
            << (QByteArray("GET /") + QByteArray(8193 - 14, 'a') + " HTTP/1.1\r\n\r\n") << 414;
        QTest::newRow("NUL in a header value") << QByteArray("GET / HTTP/1.1\r\nX: a\x00"
                                                             "b\r\n\r\n",
                                                             26)
                                               << 400;
        QTest::newRow("CR alone in a header value")
            << QByteArray("GET / HTTP/1.1\r\nX: a\rContent-Length: 5\r\n\r\n") << 400;
        QTest::newRow("CR before CR LF") << QByteArray("GET / HTTP/1.1\r\nX: a\r\r\n\r\n") << 400;
        QTest::newRow("two different lengths")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab") << 400;
        QTest::newRow("a length that is no number, then one that is")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1x\r\nContent-Length: 2\r\n\r\nab") << 400;
        QTest::newRow("header line of 70000 bytes")
            << (QByteArray("GET / HTTP/1.1\r\nX: ") + QByteArray(70000, 'b') + "\r\nHost: y\r\n\r\n") << 400;
        QTest::newRow("blank before the colon")
            << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding : chunked\r\n\r\n0\r\n\r\n") << 400;
        QTest::newRow("tab before the colon")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length\t: 5\r\n\r\nabcde") << 400;
        QTest::newRow("101 header lines") << "GET / HTTP/1.1\r\n" + QByteArray("a:\r\n").repeated(101) + "\r\n" << 431;
        QTest::newRow("header lines of 150 KB in all")
            << "GET / HTTP/1.1\r\n" + ("X: " + QByteArray(3000, 'x') + "\r\n").repeated(50) + "\r\n"
            << 431;
    }

    void refused() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        const QStringList expected{QStringLiteral("REFUSED %1").arg(status)};
        const QByteArray next = "GET /next HTTP/1.1\r\n\r\n";
        QCOMPARE(feedWhole(bytes + next), expected);
        if (bytes.size() < 1000)
            QCOMPARE(feedBytewise(bytes + next), expected);
        HttpRequestReader r;
        r.receive(bytes);
        QCOMPARE(run(r), expected);
        r.receive(next);
        QCOMPARE(r.buffered(), 0);
        QCOMPARE(r.head().keepAlive, false);
    }

    void cases() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QFETCH(bool, pipelines);

        QCOMPARE(feedWhole(bytes), expected);
        if (bytes.size() < 1000) // byte-by-byte on the long lines costs minutes, not faults
            QCOMPARE(feedBytewise(bytes), expected);

        const QByteArray second = "GET /next HTTP/1.1\r\n\r\n";
        QStringList both = expected;
        if (pipelines && !expected.isEmpty())
            both << QStringLiteral("GET /next [] HTTP/1.1 11 ka - cl=0 framed h=0");
        QCOMPARE(feedWhole(bytes + second), both);
    }

    void incompleteHeadWaits() {
        HttpRequestReader r;
        r.receive(QByteArray("GET / HTTP/1.1\r\nHost: x\r\n"));
        QCOMPARE(run(r), QStringList{});
        QVERIFY(r.inHead());
        r.receive(QByteArray("\r\n"));
        QCOMPARE(run(r), QStringList{"GET / [] HTTP/1.1 11 ka - cl=0 framed h=1"});
    }

    // Endless input is refused once; what comes after it is not kept.
    void endlessInputKeepsMemoryBounded_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<int>("status");
        QTest::newRow("no line end") << QByteArray() << QByteArray(4096, 'x') << 414;
        QTest::newRow("no end of a header line") << QByteArray("GET / HTTP/1.1\r\n") << QByteArray(4096, 'x') << 400;
        // One connection of these once cost about 30 MB.
        QTest::newRow("one-byte header lines")
            << QByteArray("GET / HTTP/1.1\r\n") << QByteArray("a\r\n").repeated(1024) << 431;
    }

    void endlessInputKeepsMemoryBounded() {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, chunk);
        QFETCH(int, status);
        HttpRequestReader r;
        r.receive(start);
        QStringList events;
        qsizetype most = 0;
        for (int i = 0; i < 2560; ++i) { // 10 MB
            r.receive(chunk);
            events << run(r);
            most = std::max(most, r.buffered());
        }
        QCOMPARE(events, QStringList{QStringLiteral("REFUSED %1").arg(status)});
        QVERIFY2(most <= HttpRequestReader::kMaxLine + chunk.size(), qPrintable(QString::number(most)));
        QVERIFY(r.head().headerLines.size() <= HttpRequestReader::kMaxHeaderLines);
        QCOMPARE(r.buffered(), 0);
    }

    void largeBodyIsSkippedWithoutBuffering() {
        HttpRequestReader r;
        r.receive(QByteArray("POST / HTTP/1.1\r\nContent-Length: 10000000\r\n\r\n"));
        QCOMPARE(run(r).size(), 1);
        const QByteArray chunk(65536, '\n'); // line ends inside a body are no requests
        for (int sent = 0; sent < 10000000; sent += chunk.size()) {
            const int n = std::min<int>(chunk.size(), 10000000 - sent);
            r.receive(chunk.constData(), n);
            QCOMPARE(run(r), QStringList{});
            QVERIFY(r.buffered() <= chunk.size());
        }
        r.receive(QByteArray("GET /after HTTP/1.1\r\n\r\n"));
        QCOMPARE(run(r), QStringList{"GET /after [] HTTP/1.1 11 ka - cl=0 framed h=0"});
    }
};

static RegisterTest<TestRequestReader> registerTestRequestReader;

#include "tst_requestreader.moc"

// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httpanswer.h"
#include "remote/http/httpdocument.h"
#include "remote/http/httprange.h"
#include "remote/http/httpserver.h"
#include "tests/remote/testlist.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// The answer writer and the static-file fallback, on plain values and a
// temporary document folder.
class TestHttpAnswer : public QObject {
    Q_OBJECT

    static HttpAnswerContext ctx(int version, bool keepAlive, bool requested, int remaining = 99) {
        HttpAnswerContext c;
        c.versionNumber = version;
        c.keepAlive = keepAlive;
        c.keepAliveRequested = requested;
        c.remainingRequests = remaining;
        return c;
    }

private slots:
    void keepAliveLines_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("keepAlive");
        QTest::addColumn<bool>("requested");
        QTest::addColumn<QByteArray>("lines");
        QTest::newRow("1.1 requested") << 11 << true << true
                                       << QByteArray("Connection: Keep-Alive\r\nKeep-Alive: timeout=10, max=99\r\n");
        QTest::newRow("1.1 not requested") << 11 << true << false << QByteArray();
        QTest::newRow("1.1 off") << 11 << false << false << QByteArray("Connection: Close\r\n");
        QTest::newRow("1.1 off though requested") << 11 << false << true << QByteArray("Connection: Close\r\n");
        QTest::newRow("1.0 requested") << 10 << true << true
                                       << QByteArray("Connection: Keep-Alive\r\nKeep-Alive: timeout=10, max=99\r\n");
        QTest::newRow("1.0 off") << 10 << false << false << QByteArray();
    }

    void keepAliveLines() {
        QFETCH(int, version);
        QFETCH(bool, keepAlive);
        QFETCH(bool, requested);
        QFETCH(QByteArray, lines);
        QCOMPARE(httpanswer::keepAliveLines(ctx(version, keepAlive, requested)), lines);
    }

    void escape_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("markup") << QByteArray("/<a href=\"x\">'&'") << "/&lt;a href=&#34;x&#34;&gt;&#39;&amp;&#39;";
        QTest::newRow("percent stays") << QByteArray("/%3Cb%3E") << "/%3Cb%3E";
        QTest::newRow("Latin-1 letters as UTF-8") << QByteArray("/\xc2\xa0\xc3\xa9\xc3\xbf") << "/&nbsp;&eacute;&yuml;";
        QTest::newRow("invalid UTF-8 read as Latin-1") << QByteArray("/\xe9\xd7") << "/&eacute;&times;";
        QTest::newRow("above 255") << QByteArray("/\xe2\x82\xac\xf0\x9f\x98\x80") << "/&#8364;&#128512;";
        // A long path: only its first 256 bytes are shown.
        QTest::newRow("256 bytes whole") << "/" + QByteArray(255, 'a') << "/" + QString(255, QLatin1Char('a'));
        QTest::newRow("long path cut") << "/" + QByteArray(300, 'a') << "/" + QString(255, QLatin1Char('a'));
        QTest::newRow("long Latin-1 path cut before escaping")
            << "/" + QByteArray(65000, '\xe0') << "/" + QStringLiteral("&agrave;").repeated(255);
        QTest::newRow("cut before a UTF-8 character") << "/" + QByteArray(253, 'a') + "\xe2\x82\xac" + "b"
                                                      << "/" + QString(253, QLatin1Char('a'));
        QTest::newRow("cut after a UTF-8 character") << "/" + QByteArray(252, 'a') + "\xe2\x82\xac" + "b"
                                                     << "/" + QString(252, QLatin1Char('a')) + "&#8364;";
    }

    void escape() {
        QFETCH(QByteArray, path);
        QFETCH(QString, escaped);
        QCOMPARE(httpanswer::escapePath(path), escaped);
    }

    void errorAnswers() {
        const HttpAnswerContext c = ctx(11, false, false);
        QCOMPARE(httpanswer::notFound(c, "/a<b"),
                 QByteArray("HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 149\r\n"
                            "Connection: Close\r\n\r\n"
                            "<HTML><HEAD><TITLE>404 Not Found</TITLE></HEAD><BODY><H1>404 Not Found</H1>The "
                            "requested URL /a&lt;b was not found on this server.<P></BODY></HTML>\r\n"));
        QCOMPARE(httpanswer::forbidden(ctx(10, false, false), "/x"),
                 QByteArray("HTTP/1.0 403 Forbidden\r\nContent-Type: text/html\r\nContent-Length: 143\r\n\r\n"
                            "<HTML><HEAD><TITLE>403 Forbidden</TITLE></HEAD><BODY><H1>403 Forbidden</H1>The "
                            "requested URL /x is Forbidden on this server.<P></BODY></HTML>\r\n"));
        QCOMPARE(httpanswer::accessDenied(ctx(11, true, true), "/", "WWW-Authenticate: Basic Realm=\"Q\"\r\n"),
                 QByteArray("HTTP/1.1 401 Access Denied\r\nWWW-Authenticate: Basic Realm=\"Q\"\r\n"
                            "Content-Type: text/html\r\nContent-Length: 145\r\nConnection: Keep-Alive\r\n"
                            "Keep-Alive: timeout=10, max=99\r\n\r\n"
                            "<HTML><HEAD><TITLE>401 Access Denied</TITLE></HEAD><BODY><H1>401 Access Denied</H1>"
                            "The requested URL / requires authorization.<P></BODY></HTML>\r\n"));
        QCOMPARE(httpanswer::unimplemented(ctx(11, true, false)),
                 QByteArray("HTTP/1.1 501 Unimplemented\r\nContent-Type: text/plain\r\nContent-Length: 17\r\n\r\n"
                            "501 Unimplemented"));
    }

    void pageAnswer() {
        QCOMPARE(httpanswer::page(ctx(11, true, true, 42), {}, {}, "Pragma: no-cache\r\nExpires: -1\r\n", "h\xc3\xa9"),
                 QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: Keep-Alive\r\n"
                            "Keep-Alive: timeout=10, max=42\r\nContent-Length: 3\r\nPragma: no-cache\r\n"
                            "Expires: -1\r\n\r\nh\xc3\xa9"));
        QCOMPARE(httpanswer::page(ctx(10, false, false), "202 Accepted", "text/plain", {}, "x"),
                 QByteArray("HTTP/1.0 202 Accepted\r\nContent-Type: text/plain\r\nContent-Length: 1\r\n\r\nx"));
    }

    void httpDate() {
        QCOMPARE(httpanswer::httpDate(QDateTime(QDate(2026, 3, 1), QTime(7, 5, 9), Qt::UTC)),
                 QByteArray("Sun, 01 Mar 2026 07:05:09 GMT"));
        QCOMPARE(httpanswer::httpDate(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::OffsetFromUTC, 3600)),
                 QByteArray("Fri, 31 Dec 1999 22:59:59 GMT"));
    }

    void contentTypes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("type");
        const char* rows[][2] = {{"a.htm", "text/html"},
                                 {"a.HTML", "text/html"},
                                 {"a.gif", "image/gif"},
                                 {"a.bmp", "image/bmp"},
                                 {"a.jpg", "image/jpeg"},
                                 {"a.jpeg", "image/jpeg"},
                                 {"a.tif", "image/tiff"},
                                 {"a.tiff", "image/tiff"},
                                 {"a.txt", "text/plain"},
                                 {"a.css", "text/css"},
                                 {"a.wav", "audio/x-wav"},
                                 {"a.ico", "image/x-icon"},
                                 {"a.wml", "text/vnd.wap.wml"},
                                 {"a.wbmp", "image/vnd.wap.wbmp"},
                                 {"a.wmlc", "application/vnd.wap.wmlc"},
                                 {"a.wmlscript", "text/vnd.wap.wmlscript"},
                                 {"a.wmlscriptc", "application/vnd.wap.wmlscriptc"},
                                 {"a.pdf", "application/pdf"},
                                 {"a.png", "image/png"},
                                 {"a.xml", "application/xml"},
                                 {"a.xhtml", "application/xhtml+xml"},
                                 {"a.js", "application/binary"},
                                 {"noext", "application/binary"}};
        for (const auto& r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QByteArray(r[1]);
    }

    void contentTypes() {
        QFETCH(QString, name);
        QFETCH(QByteArray, type);
        QCOMPARE(httpanswer::contentType(name), type);
    }

    void mapping_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("document"); // below /srv/www
        QTest::addColumn<bool>("outside");
        QTest::newRow("root") << QByteArray("/") << "" << false;
        QTest::newRow("file") << QByteArray("/a/b.html") << "/a/b.html" << false;
        QTest::newRow("no leading slash") << QByteArray("a.txt") << "/a.txt" << false;
        QTest::newRow("folder keeps slash") << QByteArray("/a/") << "/a/" << false;
        QTest::newRow("escapes, plus is a plus") << QByteArray("/x%20y+z%41%2B") << "/x y+zA+" << false;
        QTest::newRow("a % that starts no escape kept") << QByteArray("/a%4g%%2%4") << "/a%4g%%2%4" << false;
        QTest::newRow("UTF-8 escape") << QByteArray("/%C3%A9") << QString::fromUtf8("/\xc3\xa9") << false;
        QTest::newRow("invalid UTF-8 as Latin-1") << QByteArray("/%E9") << QString::fromUtf8("/\xc3\xa9") << false;
        QTest::newRow("dots inside") << QByteArray("/a/./b/../c") << "/a/c" << false;
        QTest::newRow("dot-dot out") << QByteArray("/../etc/passwd") << "../etc/passwd" << true;
        QTest::newRow("escaped dot-dot out") << QByteArray("/%2e%2e/%2E%2E/x") << "../../x" << true;
        QTest::newRow("escaped slash out") << QByteArray("/a%2f..%2f..%2fy") << "../y" << true;
        QTest::newRow("sibling folder with the same start") << QByteArray("/../www2/x") << "../www2/x" << true;
        QTest::newRow("case differs") << QByteArray("/../WWW/x") << "../WWW/x" << true;
        QTest::newRow("up to the root itself") << QByteArray("/a/..") << "/" << false;
        QTest::newRow("backslash is a name") << QByteArray("/..\\..\\x") << "/..\\..\\x" << false;
    }

    void mapping() {
        QFETCH(QByteArray, path);
        QFETCH(QString, document);
        QFETCH(bool, outside);
        const HttpDocument d = mapDocument(QStringLiteral("/srv/www"), path);
        const QString expected = document.startsWith(QLatin1String(".."))
                                     ? QDir::cleanPath(QStringLiteral("/srv/www/") + document)
                                     : QStringLiteral("/srv/www") + document;
        QCOMPARE(d.document, expected);
        QCOMPARE(d.outside, outside);
    }

    void findFiles() {
        QTemporaryDir top;
        const QString root = top.path() + QStringLiteral("/wwwroot");
        QVERIFY(QDir().mkpath(root + QStringLiteral("/sub")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/empty")));
        auto put = [](const QString& name, const QByteArray& bytes) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        put(root + QStringLiteral("/index.html"), "top");
        put(root + QStringLiteral("/sub/index.html"), "sub");
        put(top.path() + QStringLiteral("/secret.txt"), "secret");
        QVERIFY(QFile::link(top.path() + QStringLiteral("/secret.txt"), root + QStringLiteral("/link.txt")));
        QVERIFY(QFile::link(top.path(), root + QStringLiteral("/up")));
        QVERIFY(QFile::link(root + QStringLiteral("/index.html"), root + QStringLiteral("/inner.html")));

        auto find = [&](const QByteArray& path) {
            const HttpFoundFile f = findFile(root, QStringLiteral("index.html"), mapDocument(root, path));
            return f.found ? QFileInfo(f.fileName).fileName() + QLatin1Char(':') + QString::number(f.size)
                           : QStringLiteral("-");
        };
        QCOMPARE(find("/"), QStringLiteral("index.html:3"));
        QCOMPARE(find("/sub"), QStringLiteral("index.html:3"));
        QCOMPARE(find("/sub/"), QStringLiteral("index.html:3"));
        QCOMPARE(find("/empty/"), QStringLiteral("-"));
        QCOMPARE(find("/missing.html"), QStringLiteral("-"));
        QCOMPARE(find("/link.txt"), QStringLiteral("-"));              // symlink to a file outside
        QCOMPARE(find("/up/secret.txt"), QStringLiteral("-"));         // through a symlinked folder
        QCOMPARE(find("/inner.html"), QStringLiteral("index.html:3")); // a symlink that stays inside
        QCOMPARE(find("/../secret.txt"), QStringLiteral("-"));
        QCOMPARE(find("/index.html%00.txt"), QStringLiteral("-"));
        QVERIFY(findFile(root, QStringLiteral("index.html"), mapDocument(root, "/index.html")).modified.isValid());

        // Without the folder nothing is found.
        const QString gone = top.path() + QStringLiteral("/nothere");
        QVERIFY(!findFile(gone, QStringLiteral("index.html"), mapDocument(gone, "/")).found);
    }

    void documentFolderIsTheProgramsOwn() {
        // The program's data directory, never a system web root.
        QTemporaryDir data;
        const bool had = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        const QByteArray old = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&] {
            if (had)
                qputenv("XDG_DATA_HOME", old);
            else
                qunsetenv("XDG_DATA_HOME");
        });
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const QString expected = data.path() + QStringLiteral("/Quellwatt/wwwroot");
        QCOMPARE(defaultDocDir(), expected);
        QCOMPARE(HttpServer().docDir, expected);
    }

    void ranges_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("expected"); // "whole", "none" or the ranges
        QTest::newRow("one") << QByteArray("bytes=0-9") << "0-9";
        QTest::newRow("open end") << QByteArray("bytes=90-") << "90-99";
        QTest::newRow("suffix") << QByteArray("bytes=-5") << "95-99";
        QTest::newRow("suffix longer than file") << QByteArray("bytes=-500") << "0-99";
        QTest::newRow("end clipped") << QByteArray("bytes=50-1000") << "50-99";
        QTest::newRow("several, blanks") << QByteArray("bytes= 0-0 , 10-19,-1") << "0-0 10-19 99-99";
        QTest::newRow("unit case") << QByteArray("BYTES=1-2") << "1-2";
        QTest::newRow("beyond the end") << QByteArray("bytes=100-200") << "none";
        QTest::newRow("zero suffix") << QByteArray("bytes=-0") << "none";
        QTest::newRow("one of two usable") << QByteArray("bytes=200-300,5-6") << "5-6";
        QTest::newRow("reversed is ignored") << QByteArray("bytes=9-3") << "whole";
        QTest::newRow("other unit") << QByteArray("lines=1-2") << "whole";
        QTest::newRow("garbage") << QByteArray("bytes=a-b") << "whole";
        QTest::newRow("negative") << QByteArray("bytes=--5") << "whole";
        QTest::newRow("too many") << QByteArray("bytes=" + QByteArray("0-0,").repeated(16) + "1-1") << "whole";
        // Overlapping and adjacent ranges are sent once; ranges that add up
        // to more than the file get the file once, not several times.
        QTest::newRow("overlapping") << QByteArray("bytes=0-9,5-14") << "0-14";
        QTest::newRow("adjacent") << QByteArray("bytes=10-19,0-9,30-39") << "0-19 30-39";
        QTest::newRow("out of order") << QByteArray("bytes=50-59,0-9") << "0-9 50-59";
        QTest::newRow("inside another") << QByteArray("bytes=0-49,10-19") << "0-49";
        QTest::newRow("16 times the whole file")
            << QByteArray("bytes=" + QByteArray("0-,").repeated(15) + "0-") << "whole";
        QTest::newRow("more than the file in all") << QByteArray("bytes=0-59,40-99") << "whole";
    }

    void ranges() {
        QFETCH(QByteArray, header);
        QFETCH(QString, expected);
        QList<HttpByteRange> list;
        const HttpRangeResult r = parseRange(header, 100, list);
        QString got = r == HttpRangeResult::Whole           ? QStringLiteral("whole")
                      : r == HttpRangeResult::Unsatisfiable ? QStringLiteral("none")
                                                            : QString();
        for (const HttpByteRange& b : list)
            got += (got.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(b.first) + QLatin1Char('-') +
                   QString::number(b.last);
        QCOMPARE(got, expected);
    }

    void multipartAnswer() {
        HttpFoundFile f;
        f.found = true;
        f.fileName = QStringLiteral("/x/a.txt");
        f.size = 100;
        const HttpFileAnswer a = fileAnswer(ctx(11, true, false), f, "/a.txt", "bytes=0-1,10-12", true);
        QVERIFY(a.head.startsWith("HTTP/1.1 206 Partial Content\r\nContent-Type: multipart/byteranges; boundary="));
        QCOMPARE(a.body.size(), 5);
        const QByteArray boundary = a.head.mid(a.head.indexOf("boundary=") + 9).split('\r').first();
        QCOMPARE(a.body[0].bytes,
                 "\r\n--" + boundary + "\r\nContent-Type: text/plain\r\nContent-Range: bytes 0-1/100\r\n\r\n");
        QCOMPARE(a.body[1].offset, 0);
        QCOMPARE(a.body[1].length, 2);
        QCOMPARE(a.body[3].offset, 10);
        QCOMPARE(a.body[3].length, 3);
        QCOMPARE(a.body[4].bytes, "\r\n--" + boundary + "--\r\n");
        qint64 total = 0;
        for (const HttpBodyPart& p : a.body)
            total += p.length < 0 ? p.bytes.size() : p.length;
        QVERIFY(a.head.contains("\r\nContent-Length: " + QByteArray::number(total) + "\r\n"));

        const HttpFileAnswer none = fileAnswer(ctx(11, true, false), f, "/a.txt", "bytes=500-", true);
        QVERIFY(none.unsatisfiable);
        QVERIFY(none.head.startsWith("HTTP/1.1 416 Requested Range Not Satisfiable\r\nContent-Range: bytes */100\r\n"));
    }
};

static RegisterTest<TestHttpAnswer> registerTestHttpAnswer;

#include "tst_answer.moc"

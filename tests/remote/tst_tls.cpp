// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httpserver.h"
#include "remote/http/tlsidentity.h"
#include "remote/remotesite.h"
#include "tests/fakes/fakeremotehost.h"
#include "tests/remote/rawclient.h"
#include "tests/remote/testlist.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// HTTPS on the server's one port beside plain HTTP: curl and Python's ssl
// over TLS with Digest, old TLS versions refused, a stalled handshake
// closed, and the key and certificate kept in the settings folder.
class TestTls : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FakeRemoteHost> m_host;
    std::unique_ptr<RemoteSite> m_site;
    std::unique_ptr<HttpServer> m_server;
    quint16 m_port = 0;

    QString identityPath() const { return m_folder->path() + QLatin1Char('/') + QLatin1String(kTlsIdentityFile); }

    void startServer() {
        m_server = std::make_unique<HttpServer>();
        m_server->address = QStringLiteral("127.0.0.1");
        m_server->docDir = QStringLiteral("/nonexistent/wwwroot");
        m_server->tlsFolder = m_folder->path();
        m_site->attach(*m_server);
        m_server->setPort(QString::number(m_port));
        m_server->start();
    }

private slots:
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_host = std::make_unique<FakeRemoteHost>();
        m_site = std::make_unique<RemoteSite>(*m_host);
        m_port = freeLoopbackPort();
        startServer();
        QVERIFY(!m_server->tlsFingerprint().isEmpty());
    }

    void cleanup() {
        m_server.reset();
        m_site.reset();
        m_host.reset();
        m_folder.reset();
    }

    void curlBothSchemes_data() {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("https") << "https";
        QTest::newRow("http") << "http";
    }

    void curlBothSchemes() {
        QFETCH(QString, scheme);
        const QString url = QStringLiteral("%1://127.0.0.1:%2/command/restart").arg(scheme).arg(m_port);
        const QByteArray out =
            runClient(QStringLiteral("curl"), {"-k", "-s", "-i", "--max-time", "20", "--digest", "-u", "zol:kelp", url,
                                               "--next", "-k", "-s", "--max-time", "20", "--digest", "-u", "zol:kelp",
                                               QStringLiteral("%1://127.0.0.1:%2/").arg(scheme).arg(m_port)});
        QVERIFY2(out.contains("<p>Peocess: <b>Restarting computer</b></p>"), out.constData());
        QVERIFY2(out.contains("<title>Quellwatt remote menu</title>"), out.constData());
        QCOMPARE(m_host->asked(), QStringList{"reboot"});
    }

    // Python's ssl module with a TLS version pinned: 1.2 and 1.3 get the
    // menu page through Digest and the certificate of the fingerprint, 1.1
    // (offered by a client allowed to) is refused in the handshake.
    void pythonSsl_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("served");
        QTest::newRow("TLS 1.3") << "TLSv1_3" << true;
        QTest::newRow("TLS 1.2") << "TLSv1_2" << true;
        QTest::newRow("TLS 1.1") << "TLSv1_1" << false;
    }

    void pythonSsl() {
        QFETCH(QString, version);
        QFETCH(bool, served);
        const QString script =
            QStringLiteral("import hashlib, ssl, sys, urllib.request\n"
                           "url = sys.argv[1]\n"
                           "ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)\n"
                           "ctx.check_hostname = False\n"
                           "ctx.verify_mode = ssl.CERT_NONE\n"
                           "ctx.set_ciphers('DEFAULT:@SECLEVEL=0')\n"
                           "v = getattr(ssl.TLSVersion, sys.argv[2])\n"
                           "ctx.minimum_version = v\n"
                           "ctx.maximum_version = v\n"
                           "import socket\n"
                           "try:\n"
                           "    with socket.create_connection(('127.0.0.1', int(sys.argv[3])), timeout=20) as raw:\n"
                           "        with ctx.wrap_socket(raw) as s:\n"
                           "            print('version', s.version())\n"
                           "            print('sha256', hashlib.sha256(s.getpeercert(binary_form=True)).hexdigest())\n"
                           "except (ssl.SSLError, OSError) as e:\n"
                           "    print('refused', e)\n"
                           "    sys.exit(3)\n"
                           "mgr = urllib.request.HTTPPasswordMgrWithDefaultRealm()\n"
                           "mgr.add_password(None, url, 'zol', 'kelp')\n"
                           "opener = urllib.request.build_opener(urllib.request.HTTPSHandler(context=ctx),\n"
                           "                                     urllib.request.HTTPDigestAuthHandler(mgr))\n"
                           "with opener.open(url, timeout=20) as r:\n"
                           "    print(r.status)\n"
                           "    print(r.read().decode())\n");
        int code = -1;
        const QByteArray out = runClient(
            QStringLiteral("/usr/bin/python3"),
            {"-c", script, QStringLiteral("https://127.0.0.1:%1/").arg(m_port), version, QString::number(m_port)},
            &code);
        if (!served) {
            QCOMPARE(code, 3);
            // The server's alert, not a client that could not offer 1.1.
            QVERIFY2(out.startsWith("refused") && out.contains("PROTOCOL_VERSION"), out.constData());
            return;
        }
        QCOMPARE(code, 0);
        QVERIFY2(out.contains("version " + version.toLatin1().replace('_', '.')), out.constData());
        const QByteArray fingerprint = m_server->tlsFingerprint().toLatin1().replace(":", "").toLower();
        QVERIFY2(out.contains("sha256 " + fingerprint), out.constData());
        QVERIFY2(out.contains("\n200\n"), out.constData());
        QVERIFY(out.contains("<title>Quellwatt remote menu</title>"));
    }

    // The cross-site rule over TLS: this server's pages are https ones, so
    // an old browser's Origin or Referer of https://<Host> is its own page's
    // and one of http://<Host> another site's.
    void crossSiteOverTls_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("Origin https") << "Origin: https://127.0.0.1:%1" << QByteArray("200");
        QTest::newRow("Referer https") << "Referer: https://127.0.0.1:%1/app" << QByteArray("200");
        QTest::newRow("Origin http") << "Origin: http://127.0.0.1:%1" << QByteArray("403");
        QTest::newRow("Origin https, another name") << "Origin: https://localhost:%1" << QByteArray("403");
    }

    void crossSiteOverTls() {
        QFETCH(QString, header);
        QFETCH(QByteArray, status);
        const QByteArray out =
            runClient(QStringLiteral("curl"),
                      {"-k", "-s", "-o", "/dev/null", "-w", "%{http_code}", "--max-time", "20", "--digest", "-u",
                       "zol:kelp", "-H", "Content-Type: application/json", "-H", header.arg(m_port), "--data", "{}",
                       QStringLiteral("https://127.0.0.1:%1/api/cancel").arg(m_port)});
        QCOMPARE(out, status);
    }

    // A file far larger than the socket's buffers, to a peer that reads it
    // slowly, after two requests sent at once: every byte comes in order
    // through the writes the system takes only in part; then the peer's
    // close_notify ends the connection.
    void largeFileToASlowReader() {
        QTemporaryDir docs;
        QByteArray file(8 * 1024 * 1024, '\0');
        for (qsizetype i = 0; i < file.size(); ++i)
            file[i] = char('a' + (i * 7 + i / 4096) % 26);
        QFile out(docs.filePath(QStringLiteral("big.txt")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        m_server->docDir = docs.path();
        const QString script = QStringLiteral(
            "import base64, hashlib, socket, ssl, sys, time\n"
            "ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)\n"
            "ctx.check_hostname = False\n"
            "ctx.verify_mode = ssl.CERT_NONE\n"
            "raw = socket.create_connection(('127.0.0.1', int(sys.argv[1])), timeout=20)\n"
            "raw.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)\n"
            "s = ctx.wrap_socket(raw)\n"
            "auth = 'Authorization: Basic ' + base64.b64encode(b'zol:kelp').decode()\n"
            "req = 'GET /big.txt HTTP/1.1\\r\\nHost: 127.0.0.1\\r\\n' + auth + '\\r\\n\\r\\n'\n"
            "s.sendall((req + req).encode())\n"
            "buf = b''\n"
            "start = time.time()\n"
            "def more():\n"
            "    global buf\n"
            "    slow = time.time() - start < 0.3\n"
            "    chunk = s.recv(4096 if slow else 65536)\n"
            "    if not chunk: raise SystemExit('closed early')\n"
            "    buf += chunk\n"
            "    if slow: time.sleep(0.01)\n"
            "def answer():\n"
            "    global buf\n"
            "    while b'\\r\\n\\r\\n' not in buf: more()\n"
            "    head, buf = buf.split(b'\\r\\n\\r\\n', 1)\n"
            "    lines = head.split(b'\\r\\n')\n"
            "    n = [int(l.split(b':')[1]) for l in lines if l.lower().startswith(b'content-length:')][0]\n"
            "    while len(buf) < n: more()\n"
            "    body, buf = buf[:n], buf[n:]\n"
            "    return lines[0].decode(), hashlib.sha256(body).hexdigest()\n"
            "a = answer()\n"
            "b = answer()\n"
            "print(a[0], b[0])\n"
            "print(a[1], b[1])\n"
            "s.unwrap()\n");
        int code = -1;
        const QByteArray printed =
            runClient(QStringLiteral("/usr/bin/python3"),
                      {"-c", script, QString::number(m_port), QString::number(file.size())}, &code);
        QVERIFY2(code == 0, printed.constData());
        const QByteArray digest = QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex();
        QCOMPARE(printed, "HTTP/1.1 200 OK HTTP/1.1 200 OK\n" + digest + " " + digest + "\n");
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectionCount(), 0, 5000);
    }

    // Requests each split over two records, reaching the server in one
    // segment, first with the handshake's last flight, then after it: each
    // is answered, none waits for bytes that never come.
    void recordsInOneSegment_data() {
        QTest::addColumn<int>("withHandshake");
        QTest::addColumn<int>("after");
        QTest::newRow("two with the Finished") << 2 << 0;
        QTest::newRow("one with the Finished, three after") << 1 << 3;
        QTest::newRow("none with the Finished, four after") << 0 << 4;
    }

    void recordsInOneSegment() {
        QFETCH(int, withHandshake);
        QFETCH(int, after);
        const QString script =
            QStringLiteral("import base64, socket, ssl, sys\n"
                           "ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)\n"
                           "ctx.check_hostname = False\n"
                           "ctx.verify_mode = ssl.CERT_NONE\n"
                           "raw = socket.create_connection(('127.0.0.1', int(sys.argv[1])), timeout=5)\n"
                           "raw.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)\n"
                           "inc, out = ssl.MemoryBIO(), ssl.MemoryBIO()\n"
                           "s = ctx.wrap_bio(inc, out)\n"
                           "auth = 'Authorization: Basic ' + base64.b64encode(b'zol:kelp').decode()\n"
                           "req = ('GET / HTTP/1.1\\r\\nHost: 127.0.0.1\\r\\n' + auth + '\\r\\n\\r\\n').encode()\n"
                           "while True:\n"
                           "    try:\n"
                           "        s.do_handshake()\n"
                           "        break\n"
                           "    except ssl.SSLWantReadError:\n"
                           "        raw.sendall(out.read())\n"
                           "        inc.write(raw.recv(65536))\n"
                           "def send(count):\n"
                           "    for _ in range(count):\n"
                           "        s.write(req[:20])\n"
                           "        s.write(req[20:])\n"
                           "    raw.sendall(out.read())\n"
                           "buf = b''\n"
                           "def answers(count):\n"
                           "    global buf\n"
                           "    got = 0\n"
                           "    while got < count:\n"
                           "        try:\n"
                           "            buf += s.read(65536)\n"
                           "        except ssl.SSLWantReadError:\n"
                           "            data = raw.recv(65536)\n"
                           "            if not data: raise SystemExit('closed')\n"
                           "            inc.write(data)\n"
                           "            continue\n"
                           "        while b'\\r\\n\\r\\n' in buf:\n"
                           "            head, rest = buf.split(b'\\r\\n\\r\\n', 1)\n"
                           "            n = [int(l.split(b':')[1]) for l in head.split(b'\\r\\n')\n"
                           "                 if l.lower().startswith(b'content-length:')][0]\n"
                           "            if len(rest) < n: break\n"
                           "            print(head.split(b'\\r\\n')[0].decode())\n"
                           "            buf = rest[n:]\n"
                           "            got += 1\n"
                           "send(int(sys.argv[2]))\n"
                           "answers(int(sys.argv[2]))\n"
                           "send(int(sys.argv[3]))\n"
                           "answers(int(sys.argv[3]))\n");
        int code = -1;
        const QByteArray printed = runClient(
            QStringLiteral("/usr/bin/python3"),
            {"-c", script, QString::number(m_port), QString::number(withHandshake), QString::number(after)}, &code);
        QVERIFY2(code == 0, printed.constData());
        QCOMPARE(printed, QByteArray("HTTP/1.1 200 OK\n").repeated(withHandshake + after));
    }

    // Handshake input beyond what a ClientHello may be is refused at once,
    // not gathered: one record past the size a record may have, and a
    // ClientHello claiming 1 MB in records of 16 KiB.
    void oversizedHandshakeClosed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a record of 65,535 bytes") << QByteArray("\x16\x03\x01\xff\xff", 5) + QByteArray(65535, 'x');
        QByteArray hello = QByteArray("\x01\x10\x00\x00\x03\x03", 6) + QByteArray(1 << 20, 'x');
        QByteArray records;
        for (qsizetype i = 0; i < hello.size(); i += 16384) {
            const QByteArray part = hello.mid(i, 16384);
            records += QByteArray("\x16\x03\x01", 3) + char(part.size() >> 8) + char(part.size() & 0xff) + part;
        }
        QTest::newRow("a ClientHello of 1 MB") << records;
    }

    void oversizedHandshakeClosed() {
        QFETCH(QByteArray, bytes);
        RawClient client(m_port);
        client.send(bytes); // the server may close before all of it is sent
        QVERIFY(client.waitEof(5000));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectionCount(), 0, 5000);
    }

    // Handshakes left unfinished count against the connection limit: the
    // ones that stalled longest make room, and a real client still gets in.
    void stalledHandshakesMakeRoom() {
        m_server->maxClients = 8;
        QByteArray hello;
        {
            QSslSocket probe; // a real ClientHello, caught on its way out
            probe.setPeerVerifyMode(QSslSocket::VerifyNone);
            QTcpServer catcher;
            QVERIFY(catcher.listen(QHostAddress::LocalHost));
            probe.connectToHostEncrypted(QStringLiteral("127.0.0.1"), catcher.serverPort());
            QTRY_VERIFY_WITH_TIMEOUT(catcher.hasPendingConnections(), 5000);
            QTcpSocket* caught = catcher.nextPendingConnection();
            QTRY_VERIFY_WITH_TIMEOUT(caught->bytesAvailable() > 0, 5000);
            hello = caught->readAll();
        }
        std::vector<std::unique_ptr<RawClient>> stalled;
        for (int i = 0; i < 20; ++i) {
            stalled.push_back(std::make_unique<RawClient>(m_port));
            QVERIFY(stalled.back()->send(hello));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectionCount() + m_server->undecidedCount(), 8, 5000);
        QSslSocket client;
        client.setPeerVerifyMode(QSslSocket::VerifyNone);
        client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
        QTRY_VERIFY_WITH_TIMEOUT(client.isEncrypted(), 5000);
        client.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic " + QByteArray("zol:kelp").toBase64() +
                     "\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(client.peek(client.bytesAvailable() + 1).contains("Quellwatt remote menu"), 5000);
        QVERIFY(m_server->connectionCount() <= 8);
    }

    // A peer that starts a handshake and sends no more is closed at the
    // handshake's deadline (long before the head's time-out).
    void stalledHandshakeClosed() {
        m_server->tlsHandshakeTimeoutMs = 200;
        QTcpSocket client;
        client.connectToHost(QStringLiteral("127.0.0.1"), m_port);
        QVERIFY(client.waitForConnected(5000));
        client.write("\x16\x03\x01", 3);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectionCount(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectionCount(), 0, 5000);
    }

    void identityKeptPrivateAcrossRestart() {
        const QString before = m_server->tlsFingerprint();
        QCOMPARE(before.size(), 32 * 3 - 1);
        const QFileInfo file(identityPath());
        QVERIFY(file.exists());
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(file.permissions() & others, QFileDevice::Permissions());
        QFile pem(identityPath());
        QVERIFY(pem.open(QIODevice::ReadOnly));
        QCOMPARE(pemCertificateFingerprint(pem.readAll()), before);
        m_server.reset();
        startServer();
        QCOMPARE(m_server->tlsFingerprint(), before);
    }

    // A certificate that comes within 30 days of its end while the server
    // runs is made anew at that moment, with no connection to prompt it:
    // the file holds the new one, and the next connection gets it.
    void renewedWhileRunning() {
        m_server->stop();
        QString error;
        const QDateTime made = QDateTime::currentDateTimeUtc().addDays(kTlsRenewDays - kTlsValidDays).addMSecs(2000);
        const auto identity = makeTlsIdentity({QStringLiteral("localhost")}, made, kTlsValidDays, error);
        QVERIFY2(identity, qPrintable(error));
        QFile file(identityPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(tlsIdentityPem(*identity));
        file.close();
        startServer();
        const QString old = pemCertificateFingerprint(identity->certificate.toPem());
        QCOMPARE(m_server->tlsFingerprint(), old);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->tlsFingerprint() != old, 5000);
        QVERIFY(QDateTime::currentDateTimeUtc() >= identity->certificate.expiryDate().addDays(-kTlsRenewDays));
        QCOMPARE(keptTlsFingerprint(m_folder->path()), m_server->tlsFingerprint());

        QSslSocket client;
        client.setPeerVerifyMode(QSslSocket::VerifyNone);
        client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
        QTRY_VERIFY_WITH_TIMEOUT(client.isEncrypted(), 5000);
        QCOMPARE(pemCertificateFingerprint(client.peerCertificate().toPem()), m_server->tlsFingerprint());
        QVERIFY(client.peerCertificate().expiryDate() > QDateTime::currentDateTimeUtc().addDays(kTlsRenewDays));
    }

    // What the start finds in the file: a certificate ending within 30 days,
    // one that has ended, or no identity at all is made anew.
    void renewal_data() {
        QTest::addColumn<int>("madeDaysAgo");
        QTest::addColumn<int>("validDays");
        QTest::addColumn<bool>("kept");
        QTest::newRow("ends in 60 days") << 305 << 365 << true;
        QTest::newRow("ends in 20 days") << 345 << 365 << false;
        QTest::newRow("ended") << 400 << 365 << false;
        QTest::newRow("not an identity") << 0 << 0 << false;
    }

    void renewal() {
        QFETCH(int, madeDaysAgo);
        QFETCH(int, validDays);
        QFETCH(bool, kept);
        m_server->stop();
        QByteArray old = "not a key\n";
        QString oldFingerprint;
        if (validDays > 0) {
            QString error;
            const auto identity = makeTlsIdentity(
                {QStringLiteral("localhost")}, QDateTime::currentDateTimeUtc().addDays(-madeDaysAgo), validDays, error);
            QVERIFY2(identity, qPrintable(error));
            old = tlsIdentityPem(*identity);
            oldFingerprint = pemCertificateFingerprint(old);
        }
        QFile file(identityPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(old);
        file.close();
        startServer();
        QCOMPARE(m_server->tlsFingerprint() == oldFingerprint, kept);
        QVERIFY(!m_server->tlsFingerprint().isEmpty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QSslCertificate now(file.readAll());
        QCOMPARE(pemCertificateFingerprint(now.toPem()), m_server->tlsFingerprint());
        QVERIFY(now.expiryDate() > QDateTime::currentDateTimeUtc().addDays(kTlsRenewDays));
    }
};

static RegisterTest<TestTls> registerTestTls;

#include "tst_tls.moc"

// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httpserver.h"
#include "remote/remotesite.h"
#include "tests/fakes/fakeremotehost.h"
#include "tests/remote/rawclient.h"
#include "tests/remote/testlist.h"

#include <QStandardPaths>
#include <QTest>
#include <QTimer>

// Real HTTP clients against the server in this process: curl with Basic and
// Digest, and Python's urllib with its Digest handler.
class TestRealClients : public QObject {
    Q_OBJECT

    FakeRemoteHost* m_host = nullptr;
    RemoteSite* m_site = nullptr;
    HttpServer* m_server = nullptr;
    quint16 m_port = 0;

    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
            QFAIL("curl is not installed (scripts/packages.txt lists it)");
    }

    void init() {
        m_host = new FakeRemoteHost;
        m_site = new RemoteSite(*m_host);
        m_server = new HttpServer;
        m_server->address = QStringLiteral("127.0.0.1");
        m_server->docDir = QStringLiteral("/nonexistent/wwwroot");
        m_site->attach(*m_server);
        m_port = freeLoopbackPort();
        m_server->setPort(QString::number(m_port));
        m_server->start();
    }

    void cleanup() {
        delete m_server;
        delete m_site;
        delete m_host;
    }

    void curl_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("expected"); // in the output
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("Basic") << QStringList{"--basic", "-u", "zol:kelp"} << "/command/lockworkstation"
                               << QByteArray("<p>Peocess: <b>Locking workstation</b></p>") << QStringList{"lock"};
        QTest::newRow("Digest") << QStringList{"--digest", "-u", "zol:kelp"} << "/command/restart"
                                << QByteArray("<p>Peocess: <b>Restarting computer</b></p>") << QStringList{"reboot"};
        QTest::newRow("Digest with a query") << QStringList{"--digest", "-u", "zol:kelp"} << "/command/sleep?a=1&b=2"
                                             << QByteArray("Going to sleep") << QStringList{"suspend"};
        QTest::newRow("Digest, HTTP/1.0") << QStringList{"--http1.0", "--digest", "-u", "zol:kelp"} << "/"
                                          << QByteArray("<title>Quellwatt remote menu</title>") << QStringList{};
        QTest::newRow("Digest, wrong password") << QStringList{"--digest", "-u", "zol:kelq"} << "/command/shutdown"
                                                << QByteArray("HTTP/1.1 401 Access Denied") << QStringList{};
        QTest::newRow("Basic, wrong user") << QStringList{"--basic", "-u", "Zol:kelp"} << "/command/shutdown"
                                           << QByteArray("HTTP/1.1 401 Access Denied") << QStringList{};
        QTest::newRow("any scheme") << QStringList{"--anyauth", "-u", "zol:kelp"} << "/command/powerplan3"
                                    << QByteArray("Switching to High Performance power plan") << QStringList{"plan3"};
    }

    void curl() {
        QFETCH(QStringList, options);
        QFETCH(QString, path);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, asked);
        const QByteArray out = runClient(QStringLiteral("curl"), QStringList{"-s", "-i", "--max-time", "20"} + options +
                                                                     QStringList{url(path)});
        QVERIFY2(out.contains(expected), out.constData());
        QCOMPARE(m_host->asked(), asked);
    }

    void pythonDigest() {
        const QString script =
            QStringLiteral("import sys, urllib.request\n"
                           "url = sys.argv[1]\n"
                           "mgr = urllib.request.HTTPPasswordMgrWithDefaultRealm()\n"
                           "mgr.add_password(None, url, 'zol', sys.argv[2])\n"
                           "opener = urllib.request.build_opener(urllib.request.HTTPDigestAuthHandler(mgr))\n"
                           "try:\n"
                           "    with opener.open(url + sys.argv[3], timeout=20) as r:\n"
                           "        print(r.status, r.headers.get('Content-Type'), r.headers.get('Pragma'))\n"
                           "        print(r.read().decode())\n"
                           "except urllib.error.HTTPError as e:\n"
                           "    print(e.code)\n");
        int code = -1;
        QByteArray out = runClient(QStringLiteral("/usr/bin/python3"),
                                   {"-c", script, url(QString()), "kelp", "/command/switchuser"}, &code);
        QCOMPARE(code, 0);
        QVERIFY2(out.startsWith("200 text/html no-cache\n"), out.constData());
        QVERIFY(out.contains("<b>Showing switch user menu</b>"));
        QCOMPARE(m_host->asked(), QStringList{"switchUser"});

        out = runClient(QStringLiteral("/usr/bin/python3"),
                        {"-c", script, url(QString()), "wrong", "/command/shutdown"}, &code);
        // urllib tries the wrong password again after each 401, so its sixth
        // try meets the lock-out of this address.
        QVERIFY2(out.startsWith("429"), out.constData());
        QCOMPARE(m_host->asked(), QStringList{"switchUser"});
    }
};

static RegisterTest<TestRealClients> registerTestRealClients;

#include "tst_realclients.moc"

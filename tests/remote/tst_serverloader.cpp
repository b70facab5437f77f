// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remoteserverloader.h"
#include "tests/fakes/fakeremotehost.h"
#include "tests/remote/rawclient.h"
#include "tests/remote/testlist.h"

#include <QTest>

// The tray program's server: the port it is given before its module is
// loaded is the one the loaded server listens on, and the pages it answers
// are the remote site's.
class TestRemoteServerLoader : public QObject {
    Q_OBJECT

private slots:
    void portBeforeTheModuleIsLoaded() {
        FakeRemoteHost host;
        RemoteServerLoader server(host);
        QCOMPARE(server.port(), QStringLiteral("0"));
        server.setPort(QStringLiteral("8123"));
        QCOMPARE(server.port(), QStringLiteral("8123"));
        server.stop();
        QCOMPARE(server.port(), QStringLiteral("0"));
    }

    void startLoadsTheModuleOnThePortGiven() {
        FakeRemoteHost host;
        RemoteServerLoader server(host);
        const quint16 port = freeLoopbackPort();
        server.setPort(QString::number(port));
        server.start();
        QCOMPARE(server.port(), QString::number(port));
        {
            RawClient client;
            QVERIFY(client.connectTo(port));
            QVERIFY(client.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
            const QByteArray answer = client.answer();
            QVERIFY2(answer.startsWith("HTTP/1.1 401 Access Denied\r\n"), answer.constData());
        }
        server.stop();
        QCOMPARE(server.port(), QStringLiteral("0"));
        RawClient refused;
        QVERIFY(!refused.connectTo(port));
    }
};

static RegisterTest<TestRemoteServerLoader> registerTestRemoteServerLoader;

#include "tst_serverloader.moc"

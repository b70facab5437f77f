// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/crosssite.h"
#include "tests/remote/testlist.h"

#include <QTest>

// Which command requests count as made by another site: the header lines a
// browser sends, and those of clients that send none of them.
class TestCrossSite : public QObject {
    Q_OBJECT

private slots:
    void requests_data() {
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<bool>("crossSite");
        const QByteArray host = "Host: 192.168.1.5:8080";
        QTest::newRow("curl, a script") << QByteArrayList{host} << false;
        QTest::newRow("no headers at all (HTTP/1.0)") << QByteArrayList{} << false;
        QTest::newRow("a link on the menu page") << QByteArrayList{host, "Sec-Fetch-Site: same-origin"} << false;
        QTest::newRow("typed or bookmarked") << QByteArrayList{host, "Sec-Fetch-Site: none"} << false;
        QTest::newRow("letter case") << QByteArrayList{host, "sec-fetch-site:SAME-ORIGIN"} << false;
        QTest::newRow("another port of this host") << QByteArrayList{host, "Sec-Fetch-Site: same-site"} << true;
        QTest::newRow("another site") << QByteArrayList{host, "Sec-Fetch-Site: cross-site"} << true;
        QTest::newRow("said twice") << QByteArrayList{host, "Sec-Fetch-Site: none", "Sec-Fetch-Site: cross-site"}
                                    << true;
        QTest::newRow("the browser's word decides")
            << QByteArrayList{host, "Sec-Fetch-Site: same-origin", "Referer: http://elsewhere.example/"} << false;
        // Browsers without Sec-Fetch-Site.
        QTest::newRow("Origin of this server") << QByteArrayList{host, "Origin: http://192.168.1.5:8080"} << false;
        QTest::newRow("Origin, another port") << QByteArrayList{host, "Origin: http://192.168.1.5:8081"} << true;
        QTest::newRow("Origin, another scheme") << QByteArrayList{host, "Origin: https://192.168.1.5:8080"} << true;
        QTest::newRow("Origin, another host") << QByteArrayList{host, "Origin: http://192.168.1.6:8080"} << true;
        QTest::newRow("Origin null") << QByteArrayList{host, "Origin: null"} << true;
        QTest::newRow("default port, host case")
            << QByteArrayList{"Host: zol.example", "Origin: http://ZOL.example:80"} << false;
        QTest::newRow("Referer of the menu page") << QByteArrayList{host, "Referer: http://192.168.1.5:8080/"} << false;
        QTest::newRow("Referer elsewhere") << QByteArrayList{host, "Referer: http://attacker.example/x?y"} << true;
        QTest::newRow("Referer, no Host") << QByteArrayList{"Referer: http://192.168.1.5:8080/"} << true;
        QTest::newRow("Host with a path")
            << QByteArrayList{"Host: 192.168.1.5:8080/x", "Origin: http://192.168.1.5:8080"} << true;
        QTest::newRow("Origin right, Referer wrong")
            << QByteArrayList{host, "Origin: http://192.168.1.5:8080", "Referer: http://a.example/"} << true;
    }

    void requests() {
        QFETCH(QByteArrayList, lines);
        QFETCH(bool, crossSite);
        QCOMPARE(crossSiteRequest(lines), crossSite);
    }
};

static RegisterTest<TestCrossSite> registerTestCrossSite;

#include "tst_crosssite.moc"

// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/hostcheck.h"
#include "tests/remote/testlist.h"

#include <QTest>

// The machine's own names, from the host name and domain the system gives.
class TestHostCheck : public QObject {
    Q_OBJECT

private slots:
    void ownNames_data() {
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("bare, no domain") << "Box"
                                         << "" << QStringList{"box", "box.local"};
        QTest::newRow("bare and a domain") << "box"
                                           << "example.org" << QStringList{"box", "box.local", "box.example.org"};
        QTest::newRow("a full name") << "box.example.org"
                                     << "" << QStringList{"box", "box.local", "box.example.org"};
        QTest::newRow("a full name and its domain")
            << "box.example.org"
            << "example.org." << QStringList{"box", "box.local", "box.example.org"};
        QTest::newRow("none") << ""
                              << "example.org" << QStringList{};
    }

    void ownNames() {
        QFETCH(QString, hostName);
        QFETCH(QString, domain);
        QFETCH(QStringList, names);
        QCOMPARE(HostCheck(hostName, domain).ownNames(), names);
    }
};

static RegisterTest<TestHostCheck> registerTestHostCheck;

#include "tst_hostcheck.moc"

// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/loginlockout.h"
#include "tests/remote/testlist.h"

#include <QTest>

// The table of wrong passwords on its own: how long an address is locked,
// which addresses are one, and what the bound drops.
class TestLoginLockout : public QObject {
    Q_OBJECT

    static void failTimes(LoginLockout& table, const QHostAddress& address, int times, qint64 nowMs) {
        for (int i = 0; i < times; ++i)
            table.fail(address, nowMs);
    }

private slots:
    void lockTime_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<qint64>("lockMs");
        QTest::newRow("LAN") << "192.0.2.7" << LoginLockout::kLockMs;
        QTest::newRow("IPv6") << "2001:db8::7" << LoginLockout::kLockMs;
        QTest::newRow("loopback") << "127.0.0.1" << LoginLockout::kLoopbackLockMs;
        QTest::newRow("loopback, another one") << "127.3.2.1" << LoginLockout::kLoopbackLockMs;
        QTest::newRow("IPv6 loopback") << "::1" << LoginLockout::kLoopbackLockMs;
        QTest::newRow("IPv4-mapped loopback") << "::ffff:127.0.0.1" << LoginLockout::kLoopbackLockMs;
    }

    void lockTime() {
        QFETCH(QString, address);
        QFETCH(qint64, lockMs);
        LoginLockout table;
        const QHostAddress peer(address);
        failTimes(table, peer, 4, 1000);
        QCOMPARE(table.lockedFor(peer, 1000), 0);
        QVERIFY(table.fail(peer, 2000));
        QCOMPARE(table.lockedFor(peer, 2000), lockMs);
        QCOMPARE(table.lockedFor(peer, 2000 + lockMs - 1), 1);
        QCOMPARE(table.lockedFor(peer, 2000 + lockMs), 0);
        QCOMPARE(table.lockedFor(QHostAddress(QStringLiteral("192.0.2.8")), 2000), 0);
    }

    void mappedAddressIsTheSamePeer() {
        LoginLockout table;
        failTimes(table, QHostAddress(QStringLiteral("::ffff:192.0.2.7")), 5, 0);
        QCOMPARE(table.lockedFor(QHostAddress(QStringLiteral("192.0.2.7")), 1), LoginLockout::kLockMs - 1);
        QCOMPARE(table.size(), 1);
    }

    void boundedTable() {
        LoginLockout table;
        const QHostAddress first(QStringLiteral("10.0.0.1"));
        failTimes(table, first, 5, 0);
        const QHostAddress second(QStringLiteral("10.0.0.2"));
        failTimes(table, second, 5, 1);
        for (quint32 i = 0; i < LoginLockout::kMaxAddresses - 2; ++i)
            table.fail(QHostAddress(0x0b000000 + i), 2);
        QCOMPARE(table.size(), LoginLockout::kMaxAddresses);
        QVERIFY(table.lockedFor(first, 3) > 0);
        // One more address: the oldest goes, the rest stay.
        table.fail(QHostAddress(QStringLiteral("12.0.0.1")), 3);
        QCOMPARE(table.size(), LoginLockout::kMaxAddresses);
        QCOMPARE(table.lockedFor(first, 3), 0);
        QVERIFY(table.lockedFor(second, 3) > 0);
    }
};

static RegisterTest<TestLoginLockout> registerTestLoginLockout;

#include "tst_loginlockout.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// A served object under a burst of calls: each turn of the event loop
// handles a part of them and asks for the next turn at once, so that the
// loop's other events are not held up until the last is answered.

#include "mockbus.h"
#include "platform/busservice.h"
#include "platform/dbus.h"
#include "platform/linux/dbus/dbusconnection.h"
#include "tests/support/testrunner.h"

#include <QTest>

#include <systemd/sd-bus.h>
#include <unistd.h>

class TestBusTurns : public QObject {
    Q_OBJECT
private slots:
    void aBurstTakesSeveralTurns() {
        MockBus bus(QStringList{});
        QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
        const platform::DBusConnectionHandle server = platform::openSessionBus();
        const platform::DBusConnectionHandle client = platform::openSessionBus();
        QVERIFY(server->get() && client->get());
        // Each answer costs a millisecond, as saving the settings does.
        int ran = 0;
        platform::BusObjectSpec spec;
        spec.name = "org.quellwatt.TurnTest";
        spec.path = "/org/quellwatt/TurnTest";
        spec.interface = "org.quellwatt.TurnTest1";
        spec.methods.push_back({"Count",
                                "",
                                "",
                                [&ran](const std::vector<platform::BusValue>&) {
                                    ++ran;
                                    usleep(1000);
                                    return platform::BusReply{};
                                },
                                {},
                                {}});
        const auto object = platform::serveBusObject(server.get(), spec);
        for (int i = 0; i < 500 && !object->ownsName(); ++i) {
            platform::processBusPending(*server);
            usleep(10000);
        }
        QVERIFY(object->ownsName());

        // More than a turn reads, fewer than the bus lets one caller wait
        // for (128 by the daemon's own default).
        constexpr int kCalls = 100;
        static_assert(kCalls > platform::DBusConnection::kMessagesPerTurn);
        int answered = 0;
        for (int i = 0; i < kCalls; ++i)
            QVERIFY(client->callAsync(
                [&answered](platform::DBusConnection::Answer& answer) {
                    if (answer.result == platform::CallResult::Ok)
                        ++answered;
                },
                0, "org.quellwatt.TurnTest", "/org/quellwatt/TurnTest", "org.quellwatt.TurnTest1", "Count", nullptr));
        QVERIFY(sd_bus_flush(client->get()) >= 0);
        // Time for the bus to hand them all on.
        usleep(300000);

        platform::processBusPending(*server);
        QVERIFY2(ran > 0 && ran < platform::DBusConnection::kMessagesPerTurn, qPrintable(QString::number(ran)));
        QCOMPARE(platform::nextBusWait(*server).timeoutMs, 0);
        for (int turn = 0; turn < 10000 && answered < kCalls; ++turn) {
            platform::processBusPending(*server);
            platform::processBusPending(*client);
            if (platform::nextBusWait(*server).timeoutMs != 0)
                usleep(1000);
        }
        QCOMPARE(ran, kCalls);
        QCOMPARE(answered, kCalls);
    }
};

static RegisterTest<TestBusTurns> registered;
#include "tst_busturns.moc"

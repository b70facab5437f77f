// SPDX-License-Identifier: GPL-3.0-or-later

#include "control/programcontrol.h"
#include "mqtt/mqttlink.h"
#include "tests/support/testrunner.h"

#include <QTest>

#include <unistd.h>

namespace {

class FakeClient;

// A broker that accepts at once and records what it was sent; its socket a
// pipe that becomes readable only when the broker drops the connection.
struct Broker {
    struct Published {
        std::string topic, payload;
        bool retain;
    };
    std::vector<Published> published;
    std::vector<std::string> subscribed;
    platform::MqttOptions options;
    platform::MqttClient::Callbacks callbacks;
    int connects = 0;
    bool refuse = false;
    FakeClient* client = nullptr;

    // Ends the connection as a broker does that closes it.
    void drop();

    void deliver(const std::string& topic, const std::string& payload, bool retained = false) {
        callbacks.message(topic, payload, retained);
    }
    std::optional<std::string> last(const std::string& topic) const {
        for (auto it = published.rbegin(); it != published.rend(); ++it)
            if (it->topic == topic)
                return it->payload;
        return std::nullopt;
    }
    int count(const std::string& topic) const {
        return int(
            std::count_if(published.begin(), published.end(), [&](const Published& p) { return p.topic == topic; }));
    }
};

class FakeClient : public platform::MqttClient {
public:
    FakeClient(Broker& broker, Callbacks callbacks) : m_broker(broker) {
        broker.callbacks = std::move(callbacks);
        broker.client = this;
        if (::pipe(m_pipe) != 0)
            m_pipe[0] = m_pipe[1] = -1;
    }
    ~FakeClient() override {
        if (m_broker.client == this)
            m_broker.client = nullptr;
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    bool connect(const platform::MqttOptions& options, std::string& error) override {
        ++m_broker.connects;
        m_broker.options = options;
        if (m_broker.refuse) {
            error = "Connection refused";
            return false;
        }
        m_connected = true;
        m_broker.callbacks.connected(0, {});
        return true;
    }
    void disconnect() override { m_connected = false; }
    bool publish(const std::string& topic, const std::string& payload, bool retain, int) override {
        m_broker.published.push_back({topic, payload, retain});
        return true;
    }
    bool subscribe(const std::string& topic) override {
        m_broker.subscribed.push_back(topic);
        return true;
    }
    int socket() const override { return m_connected ? m_pipe[0] : -1; }
    bool wantsWrite() const override { return false; }
    void readable() override {
        char byte;
        if (::read(m_pipe[0], &byte, 1) == 1 && m_connected) {
            m_connected = false;
            m_broker.callbacks.disconnected("Connection lost");
        }
    }
    void writable() override {}
    void keepalive() override {}
    std::string lastError() const override { return {}; }
    void drop() {
        if (::write(m_pipe[1], "x", 1) != 1)
            qWarning("the fake broker's pipe took nothing");
    }

private:
    Broker& m_broker;
    int m_pipe[2];
    bool m_connected = false;
};

void Broker::drop() {
    if (client)
        client->drop();
}

class FakeControl : public ProgramControl {
public:
    TaskSnapshot task() const override { return m_task; }
    BatterySnapshot battery() const override { return m_battery; }
    QString activePlan() const override { return m_activePlan; }
    QStringList plans() const override { return m_plans; }
    std::optional<double> cpuLoad() const override { return {}; }
    bool run(const QString& verb) override {
        runs.append(verb);
        return true;
    }
    ScheduleOutcome schedule(const ScheduleRequest&) override { return {}; }
    bool cancel() override { return false; }
    void switchPlan(int slot) override { switches.append(slot); }

    void setBattery(int percentage) {
        m_battery = {true, percentage, QStringLiteral("discharging"), QStringLiteral("battery"), -1};
        emit batteryChanged();
    }

    QStringList runs;
    QList<int> switches;
    TaskSnapshot m_task;
    BatterySnapshot m_battery;
    QString m_activePlan = QStringLiteral("Balanced");
    QStringList m_plans{QStringLiteral("Power Saver"), QStringLiteral("Balanced"), QStringLiteral("Performance")};
};

Settings enabledSettings() {
    Settings p;
    p.mqtt_enabled = true;
    p.mqtt_host = QStringLiteral("192.0.2.10");
    p.mqtt_port = 1883;
    p.mqtt_node = QStringLiteral("box");
    p.mqtt_prefix = QStringLiteral("homeassistant");
    p.mqtt_user = QStringLiteral("ha");
    p.mqtt_pass = QStringLiteral("secret");
    return p;
}

struct Rig {
    Broker broker;
    FakeControl control;
    int shots = 0;
    MqttLink link{control,
                  MqttLink::Services{[this](std::function<void(const QByteArray&)> done) {
                                         ++shots;
                                         done("jpeg");
                                     },
                                     QStringLiteral("host")},
                  [this](platform::MqttClient::Callbacks callbacks, std::string&) {
                      return std::make_unique<FakeClient>(broker, std::move(callbacks));
                  }};
};

} // namespace

// The link on a fake broker and a fake program: what it announces,
// subscribes to and runs.
class TestMqttLink : public QObject {
    Q_OBJECT
private slots:
    void connectsWithWillAndSubscribesOwnTopicsOnly();
    void pressRunsTheCommandOnce();
    void pressFloodRunsOncePerInterval();
    void retainedAndForeignMessagesRunNothing();
    void stateOnChangeOnly();
    void planSelect();
    void sameSettingsKeepTheConnection();
    void newNodeRetiresTheOldEntities();
    void stopSaysOffline();
    void aPressFromBeforeASleepRunsNothing_data();
    void aPressFromBeforeASleepRunsNothing();
    void refusedConnectionWaits();
    void droppedAtOnceBacksOff();
    void nameIsLookedUpFirst_data();
    void nameIsLookedUpFirst();
};

void TestMqttLink::connectsWithWillAndSubscribesOwnTopicsOnly() {
    Rig rig;
    rig.link.apply(enabledSettings());
    QCOMPARE(rig.link.connection().state(), MqttConnection::State::Connected);
    const platform::MqttOptions& o = rig.broker.options;
    QCOMPARE(o.host, std::string("192.0.2.10"));
    QCOMPARE(o.user, std::string("ha"));
    QCOMPARE(o.willTopic, std::string("quellwatt/box/availability"));
    QCOMPARE(o.willPayload, std::string("offline"));
    QCOMPARE(rig.broker.last("quellwatt/box/availability"), std::optional<std::string>("online"));
    QVERIFY(rig.broker.last("homeassistant/button/box/shutdown/config"));
    for (const std::string& topic : rig.broker.subscribed) {
        QVERIFY2(topic.rfind("quellwatt/box/", 0) == 0, topic.c_str());
        QVERIFY2(topic.find_first_of("+#") == std::string::npos, topic.c_str());
    }
    QCOMPARE(rig.broker.subscribed.size(), size_t(14)); // 12 power commands, the screenshot, the plan
    // The password goes to the broker only; it is in no message.
    for (const auto& p : rig.broker.published)
        QVERIFY(p.payload.find("secret") == std::string::npos);
}

void TestMqttLink::pressRunsTheCommandOnce() {
    Rig rig;
    rig.link.apply(enabledSettings());
    rig.broker.deliver("quellwatt/box/lockworkstation/set", "PRESS");
    QTRY_COMPARE(rig.control.runs, QStringList{"lockworkstation"});
    rig.broker.deliver("quellwatt/box/forceshutdown/set", "PRESS");
    QTRY_COMPARE(rig.control.runs, (QStringList{"lockworkstation", "forceshutdown"}));
}

// Presses that come faster than one a second run once: a flood of a power
// button makes one power call, of the screenshot button one picture; each
// button counts on its own, and a press after the interval runs again.
void TestMqttLink::pressFloodRunsOncePerInterval() {
    Rig rig;
    rig.link.apply(enabledSettings());
    for (int n = 0; n < 100; ++n) {
        rig.broker.deliver("quellwatt/box/lockworkstation/set", "PRESS");
        rig.broker.deliver("quellwatt/box/screenshot/set", "PRESS");
    }
    rig.broker.deliver("quellwatt/box/turnscreenoff/set", "PRESS");
    QTRY_COMPARE(rig.control.runs, (QStringList{"lockworkstation", "turnscreenoff"}));
    QCOMPARE(rig.shots, 1);
    QCOMPARE(rig.broker.count("quellwatt/box/screenshot/image"), 1);
    QTest::qWait(MqttLink::kPressIntervalMs + 50);
    rig.broker.deliver("quellwatt/box/lockworkstation/set", "PRESS");
    QTRY_COMPARE(rig.control.runs, (QStringList{"lockworkstation", "turnscreenoff", "lockworkstation"}));
}

void TestMqttLink::retainedAndForeignMessagesRunNothing() {
    Rig rig;
    rig.link.apply(enabledSettings());
    rig.broker.deliver("quellwatt/box/shutdown/set", "PRESS", true);  // left on the broker
    rig.broker.deliver("quellwatt/other/shutdown/set", "PRESS");      // another machine's
    rig.broker.deliver("quellwatt/box/shutdown/state", "PRESS");      // not a command topic
    rig.broker.deliver("quellwatt/box/shutdown/set", "shutdown");     // not the press
    rig.broker.deliver("quellwatt/box/battery_level/set", "PRESS");   // a sensor
    rig.broker.deliver("quellwatt/box/lockworkstation/set", "PRESS"); // the one that runs
    QTRY_COMPARE(rig.control.runs, QStringList{"lockworkstation"});
}

void TestMqttLink::stateOnChangeOnly() {
    Rig rig;
    rig.control.setBattery(80);
    rig.link.apply(enabledSettings());
    QCOMPARE(rig.broker.last("quellwatt/box/battery_level/state"), std::optional<std::string>("80"));
    const int before = int(rig.broker.published.size());
    rig.control.setBattery(80); // signalled, not changed
    QCOMPARE(int(rig.broker.published.size()), before);
    rig.control.setBattery(79);
    QCOMPARE(rig.broker.last("quellwatt/box/battery_level/state"), std::optional<std::string>("79"));
    QCOMPARE(int(rig.broker.published.size()), before + 1);
    QVERIFY(rig.broker.published.back().retain);
}

void TestMqttLink::planSelect() {
    Rig rig;
    rig.link.apply(enabledSettings());
    QCOMPARE(rig.broker.last("quellwatt/box/power_plan/state"), std::optional<std::string>("Balanced"));
    rig.broker.deliver("quellwatt/box/power_plan/set", "Performance");
    QTRY_COMPARE(rig.control.switches, QList<int>{2});
    // Plans switched off: the select is taken away.
    rig.control.m_plans.clear();
    emit rig.control.plansChanged();
    QCOMPARE(rig.broker.last("homeassistant/select/box/power_plan/config"), std::optional<std::string>(""));
    rig.broker.deliver("quellwatt/box/power_plan/set", "Balanced");
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(rig.control.switches, QList<int>{2});
}

void TestMqttLink::sameSettingsKeepTheConnection() {
    Rig rig;
    rig.link.apply(enabledSettings());
    rig.link.apply(enabledSettings());
    QCOMPARE(rig.broker.connects, 1);
    Settings other = enabledSettings();
    other.mqtt_pass = QStringLiteral("changed");
    rig.link.apply(other);
    QCOMPARE(rig.broker.connects, 2);
    Settings off = other;
    off.mqtt_enabled = false;
    rig.link.apply(off);
    QCOMPARE(rig.link.connection().state(), MqttConnection::State::Off);
}

void TestMqttLink::newNodeRetiresTheOldEntities() {
    Rig rig;
    rig.link.apply(enabledSettings());
    Settings renamed = enabledSettings();
    renamed.mqtt_node = QStringLiteral("desk");
    rig.link.apply(renamed);
    QCOMPARE(rig.broker.last("homeassistant/button/box/shutdown/config"), std::optional<std::string>(""));
    QCOMPARE(rig.broker.last("quellwatt/box/availability"), std::optional<std::string>("offline"));
    QVERIFY(rig.broker.last("homeassistant/button/desk/shutdown/config")->size() > 10);
    QCOMPARE(rig.broker.last("quellwatt/desk/availability"), std::optional<std::string>("online"));
}

void TestMqttLink::stopSaysOffline() {
    Rig rig;
    rig.link.apply(enabledSettings());
    rig.link.stop();
    QCOMPARE(rig.broker.last("quellwatt/box/availability"), std::optional<std::string>("offline"));
    QCOMPARE(rig.link.connection().state(), MqttConnection::State::Off);
}

// A press read after the machine was said to go to sleep, or read before its
// return and still waiting for the event loop, runs nothing; the link comes
// back on a new connection, online, and the presses on it run.
void TestMqttLink::aPressFromBeforeASleepRunsNothing_data() {
    QTest::addColumn<bool>("sleepTold"); // PrepareForSleep(true) was heard before the press
    QTest::newRow("sleep told") << true;
    QTest::newRow("only the return told") << false;
}

void TestMqttLink::aPressFromBeforeASleepRunsNothing() {
    QFETCH(bool, sleepTold);
    Rig rig;
    rig.link.apply(enabledSettings());
    const std::string availability = "quellwatt/box/availability";
    if (sleepTold) {
        rig.link.sleeping();
        QCOMPARE(rig.broker.last(availability), std::optional<std::string>("offline"));
        QCOMPARE(rig.link.connection().state(), MqttConnection::State::Off);
    }
    rig.broker.deliver("quellwatt/box/sleep/set", "PRESS");
    rig.link.resumed();
    QCoreApplication::processEvents();
    QCOMPARE(rig.control.runs, QStringList{});
    QCOMPARE(rig.broker.connects, 2);
    QCOMPARE(rig.link.connection().state(), MqttConnection::State::Connected);
    QCOMPARE(rig.broker.last(availability), std::optional<std::string>("online"));
    rig.broker.deliver("quellwatt/box/lockworkstation/set", "PRESS");
    QTRY_COMPARE(rig.control.runs, QStringList{"lockworkstation"});
}

void TestMqttLink::refusedConnectionWaits() {
    Rig rig;
    rig.broker.refuse = true;
    rig.link.apply(enabledSettings());
    QCOMPARE(rig.link.connection().state(), MqttConnection::State::Waiting);
    QVERIFY(rig.link.stateText().contains(QStringLiteral("Connection refused")));
    QVERIFY2(rig.link.connection().retryMs() > 0 &&
                 rig.link.connection().retryMs() <= MqttConnection::kFirstRetryMs * 1.1,
             qPrintable(QString::number(rig.link.connection().retryMs())));
}

// A broker that drops each connection as soon as it took it (another
// machine connecting with the same client id, say) is not tried again
// every second: the back-off goes on growing across the short connections.
void TestMqttLink::droppedAtOnceBacksOff() {
    Rig rig;
    rig.link.apply(enabledSettings());
    QCOMPARE(rig.broker.connects, 1);
    rig.broker.drop();
    QTRY_COMPARE(rig.link.connection().state(), MqttConnection::State::Waiting);
    QVERIFY(rig.link.connection().retryMs() <= MqttConnection::kFirstRetryMs * 1.1);
    QTRY_COMPARE_WITH_TIMEOUT(rig.broker.connects, 2, 5000);
    QCOMPARE(rig.link.connection().state(), MqttConnection::State::Connected);
    rig.broker.drop();
    QTRY_COMPARE(rig.link.connection().state(), MqttConnection::State::Waiting);
    QVERIFY2(rig.link.connection().retryMs() > MqttConnection::kFirstRetryMs * 1.5,
             qPrintable(QString::number(rig.link.connection().retryMs())));
}

// A name is looked up while the program goes on; plain MQTT then connects
// to the address, TLS to the name its certificate is checked against.
void TestMqttLink::nameIsLookedUpFirst_data() {
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("connectedTo");
    QTest::newRow("plain") << false << "127.0.0.1";
    QTest::newRow("TLS") << true << "localhost";
}

void TestMqttLink::nameIsLookedUpFirst() {
    QFETCH(bool, tls);
    QFETCH(QString, connectedTo);
    Rig rig;
    Settings p = enabledSettings();
    p.mqtt_host = QStringLiteral("localhost");
    p.mqtt_tls = tls;
    rig.link.apply(p);
    QTRY_COMPARE(rig.link.connection().state(), MqttConnection::State::Connected);
    QCOMPARE(QString::fromStdString(rig.broker.options.host), connectedTo);
}

static RegisterTest<TestMqttLink> registered;

#include "tst_link.moc"

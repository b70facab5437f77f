// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settingsstore.h"
#include "mqtt/mqttprobe.h"
#include "tests/support/envoverride.h"
#include "tests/support/mockbus.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

namespace {

constexpr const char* kUPower = "org.freedesktop.UPower";
constexpr const char* kDisplay = "/org/freedesktop/UPower/devices/DisplayDevice";
// The node as the user typed it, and the id its topics use.
constexpr const char* kNode = "test box/+#";
constexpr const char* kNodeId = "test_box___";

QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// mosquitto on a private port of the loopback, nothing kept on disk (a
// restart forgets the retained messages).
// With `tls`, the listener speaks TLS only, with a certificate for
// localhost signed by a CA of the test's own (ca.pem in dir()); other-ca.pem
// is a second CA that signed nothing of the broker's.
class Broker {
public:
    explicit Broker(int port, bool tls = false) : m_port(port) {
        // As root mosquitto would become the user "mosquitto", who can't read
        // the test's folder.
        QString text =
            QStringLiteral("user root\nlistener %1 127.0.0.1\nallow_anonymous true\npersistence false\n").arg(port);
        if (tls && makeCertificates())
            text += QStringLiteral("certfile %1\nkeyfile %2\n")
                        .arg(dir(QStringLiteral("server.pem")), dir(QStringLiteral("server.key")));
        QFile conf(m_dir.filePath(QStringLiteral("mosquitto.conf")));
        if (conf.open(QIODevice::WriteOnly))
            conf.write(text.toUtf8());
    }
    QString dir(const QString& name) const { return m_dir.filePath(name); }
    ~Broker() { stop(); }
    bool start() {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(tool("mosquitto"), {QStringLiteral("-c"), m_dir.filePath(QStringLiteral("mosquitto.conf"))});
        if (!m_process.waitForStarted())
            return false;
        for (int i = 0; i < 100; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (s.waitForConnected(100))
                return true;
            QTest::qWait(20);
        }
        return false;
    }
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    int port() const { return m_port; }

private:
    bool makeCertificates() {
        const auto openssl = [this](const QStringList& args) {
            QProcess p;
            p.setWorkingDirectory(m_dir.path());
            p.start(tool("openssl"), args);
            return p.waitForFinished(20000) && p.exitCode() == 0;
        };
        QFile ext(dir(QStringLiteral("ext")));
        if (!ext.open(QIODevice::WriteOnly) || ext.write("subjectAltName=DNS:localhost\n") < 0)
            return false;
        ext.close();
        return openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                        "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Quellwatt test CA"}) &&
               openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                        "server.key", "-out", "server.csr", "-subj", "/CN=localhost"}) &&
               openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                        "-out", "server.pem", "-days", "2", "-extfile", "ext"}) &&
               openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                        "other-ca.key", "-out", "other-ca.pem", "-days", "2", "-subj", "/CN=Another CA"});
    }

    int m_port;
    QTemporaryDir m_dir;
    QProcess m_process;
};

// What a second client sees: mosquitto_sub on `topics`, each message a line
// "topic payload" (the topics hold no blank).
class Watcher {
public:
    Watcher(int port, const QStringList& topics) {
        QStringList args{QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port),
                         QStringLiteral("-v")};
        for (const QString& t : topics)
            args << QStringLiteral("-t") << t;
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            m_buffer += m_process.readAllStandardOutput();
            for (qsizetype end; (end = m_buffer.indexOf('\n')) >= 0; m_buffer.remove(0, end + 1)) {
                const QByteArray line = m_buffer.left(end);
                const qsizetype blank = line.indexOf(' ');
                const QString topic = QString::fromUtf8(blank < 0 ? line : line.left(blank));
                m_last[topic] = blank < 0 ? QByteArray() : line.mid(blank + 1);
                m_seen.append(topic + u' ' + QString::fromUtf8(m_last[topic]));
            }
        });
        m_process.start(tool("mosquitto_sub"), args);
        m_process.waitForStarted();
    }
    ~Watcher() {
        m_process.kill();
        m_process.waitForFinished();
    }
    QByteArray last(const QString& topic) const { return m_last.value(topic); }
    bool has(const QString& topic) const { return m_last.contains(topic); }
    QStringList seen() const { return m_seen; }

private:
    QProcess m_process;
    QByteArray m_buffer;
    QMap<QString, QByteArray> m_last;
    QStringList m_seen;
};

bool publish(int port, const QString& topic, const QByteArray& payload) {
    QProcess pub;
    pub.start(tool("mosquitto_pub"),
              {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port),
               QStringLiteral("-t"), topic, QStringLiteral("-m"), QString::fromUtf8(payload)});
    return pub.waitForFinished(5000) && pub.exitCode() == 0;
}

QString topic(const char* rest) {
    return QStringLiteral("quellwatt/%1/%2").arg(QLatin1String(kNodeId), QLatin1String(rest));
}

// One machine: build/zol in a settings folder of its own, offscreen, its
// link pointed at the broker as `node`.
class Machine {
public:
    bool prepare(const QString& node, int port, const std::function<void(Settings&)>& adjust = {}) {
        if (!m_home.isValid() || !QDir().mkpath(m_home.filePath(QStringLiteral("config"))) ||
            !QDir().mkpath(m_home.filePath(QStringLiteral("run"))))
            return false;
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EnvOverride configHome("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        EnvOverride configDirs("XDG_CONFIG_DIRS", m_home.filePath(QStringLiteral("etc")).toUtf8());
        Settings params;
        ScheduledTask task;
        defaultParams(params, task, 0);
        params.mqtt_enabled = true;
        params.mqtt_host = QStringLiteral("127.0.0.1");
        params.mqtt_port = port;
        params.mqtt_node = node;
        if (adjust)
            adjust(params);
        SettingsStore store;
        return store.saveSettingsTo(store.locations().user, params, task);
    }
    bool start(QProcessEnvironment env) {
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_home.filePath(QStringLiteral("etc")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zol"), {});
        return m_process.waitForStarted();
    }
    ~Machine() {
        m_process.kill();
        m_process.waitForFinished();
    }
    QProcess& process() { return m_process; }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

} // namespace

// The tray program (build/zol) on a real broker, with mock logind and UPower:
// what Home Assistant is told, a press reaching logind, the state following
// UPower, the last will at a kill, the way back after the broker restarted.
class TestMqttBroker : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void announcesRunsAndFollows();
    void killedShowsOffline();
    void aPressWhileAsleepRunsNothing_data();
    void aPressWhileAsleepRunsNothing();
    void tlsChecksTheCertificate_data();
    void tlsChecksTheCertificate();
    void tlsWithTheGivenCaFile();
    void twentyMachinesEachAnswerTheirOwn();

private:
    void startProgram() { QVERIFY(m_machine->start(m_bus->environment())); }

    std::unique_ptr<MockBus> m_bus;
    std::unique_ptr<Broker> m_broker;
    std::unique_ptr<Machine> m_machine;
};

void TestMqttBroker::init() {
    if (tool("mosquitto").isEmpty() || tool("mosquitto_sub").isEmpty())
        QFAIL("mosquitto and mosquitto-clients are needed (scripts/packages-tests.txt)");
    m_bus = std::make_unique<MockBus>(QStringList{"logind", "upower", "notification_daemon"},
                                      QList<QPair<QString, QString>>{{"upower", R"({"OnBattery": true})"}});
    QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->errorText()));
    m_broker = std::make_unique<Broker>(freePort());
    QVERIFY(m_broker->start());
    // A battery at 80 %, discharging.
    const char* const setup[][2] = {
        {"Type", "uint32 2"}, {"State", "uint32 2"}, {"Percentage", "80.0"}, {"IsPresent", "true"}};
    for (const auto& s : setup)
        QVERIFY(!m_bus
                     ->call(MockBus::Bus::System, kUPower, kDisplay,
                            QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                            QStringLiteral("('org.freedesktop.UPower.Device', '%1', <%2>)").arg(s[0], s[1]))
                     .startsWith(QStringLiteral("error")));
    m_machine = std::make_unique<Machine>();
    QVERIFY(m_machine->prepare(QString::fromLatin1(kNode), m_broker->port()));
}

void TestMqttBroker::cleanup() {
    m_machine.reset();
    m_broker.reset();
    m_bus.reset();
}

void TestMqttBroker::announcesRunsAndFollows() {
    startProgram();
    Watcher live(m_broker->port(), {topic("availability")});
    QTRY_COMPARE_WITH_TIMEOUT(live.last(topic("availability")), QByteArray("online"), 10000);

    // A client that comes later gets the retained discovery and state.
    {
        Watcher later(m_broker->port(), {QStringLiteral("homeassistant/#"), QStringLiteral("quellwatt/#")});
        const QString lockConfig = QStringLiteral("homeassistant/button/%1/lockworkstation/config").arg(kNodeId);
        QTRY_VERIFY_WITH_TIMEOUT(later.has(lockConfig) && later.has(topic("battery_level/state")), 5000);
        const QJsonObject lock = QJsonDocument::fromJson(later.last(lockConfig)).object();
        QCOMPARE(lock[u"command_topic"].toString(), topic("lockworkstation/set"));
        QCOMPARE(lock[u"availability_topic"].toString(), topic("availability"));
        QCOMPARE(lock[u"device"][u"name"].toString(), QString::fromLatin1(kNode));
        QCOMPARE(later.last(topic("battery_level/state")), QByteArray("80"));
        QCOMPARE(later.last(topic("power_source/state")), QByteArray("battery"));
        // Nothing outside the node's own subtree and the prefix.
        for (const QString& line : later.seen())
            QVERIFY2(line.startsWith(QStringLiteral("quellwatt/%1/").arg(kNodeId)) ||
                         line.section(u'/', 2, 2) == QLatin1String(kNodeId),
                     qPrintable(line));
    }

    // A press reaches logind, as the remote page's command does; a retained
    // one (left on the broker) does not.
    m_bus->clearCalls(QStringLiteral("logind"));
    QVERIFY(publish(m_broker->port(), topic("lockworkstation/set"), "PRESS"));
    QTRY_COMPARE_WITH_TIMEOUT(m_bus->calls(QStringLiteral("logind")), QStringList{"LockSession [\"auto\"]"}, 5000);

    // The battery's change is published, retained.
    Watcher battery(m_broker->port(), {topic("battery_level/state")});
    QTRY_COMPARE_WITH_TIMEOUT(battery.last(topic("battery_level/state")), QByteArray("80"), 5000);
    QVERIFY(!m_bus
                 ->call(MockBus::Bus::System, kUPower, kDisplay, QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                        QStringLiteral("('org.freedesktop.UPower.Device', 'Percentage', <55.0>)"))
                 .startsWith(QStringLiteral("error")));
    QTRY_COMPARE_WITH_TIMEOUT(battery.last(topic("battery_level/state")), QByteArray("55"), 15000);

    // The broker restarts and forgets everything: the program comes back
    // and announces itself again.
    m_broker->stop();
    QVERIFY(m_broker->start());
    Watcher again(m_broker->port(), {QStringLiteral("homeassistant/#"), topic("availability")});
    QTRY_VERIFY_WITH_TIMEOUT(again.has(QStringLiteral("homeassistant/button/%1/shutdown/config").arg(kNodeId)), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(again.last(topic("availability")), QByteArray("online"), 5000);
    m_bus->clearCalls(QStringLiteral("logind"));
    QVERIFY(publish(m_broker->port(), topic("lockworkstation/set"), "PRESS"));
    QTRY_COMPARE_WITH_TIMEOUT(m_bus->calls(QStringLiteral("logind")), QStringList{"LockSession [\"auto\"]"}, 5000);
}

void TestMqttBroker::killedShowsOffline() {
    startProgram();
    Watcher live(m_broker->port(), {topic("availability")});
    QTRY_COMPARE_WITH_TIMEOUT(live.last(topic("availability")), QByteArray("online"), 10000);
    // A press left retained on the broker runs nothing at the next start.
    QProcess retained;
    retained.start(tool("mosquitto_pub"),
                   {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                    QString::number(m_broker->port()), QStringLiteral("-r"), QStringLiteral("-t"),
                    topic("shutdown/set"), QStringLiteral("-m"), QStringLiteral("PRESS")});
    QVERIFY(retained.waitForFinished(5000));
    ::kill(pid_t(m_machine->process().processId()), SIGKILL);
    QVERIFY(m_machine->process().waitForFinished(5000));
    QTRY_COMPARE_WITH_TIMEOUT(live.last(topic("availability")), QByteArray("offline"), 5000);

    m_bus->clearCalls(QStringLiteral("logind"));
    startProgram();
    QTRY_COMPARE_WITH_TIMEOUT(live.last(topic("availability")), QByteArray("online"), 10000);
    // Time for the retained press to arrive and be read.
    QVERIFY(publish(m_broker->port(), topic("lockworkstation/set"), "PRESS"));
    QTRY_COMPARE_WITH_TIMEOUT(m_bus->calls(QStringLiteral("logind")), QStringList{"LockSession [\"auto\"]"}, 5000);
}

// A press published while the machine sleeps is meant for a machine that
// is away: it runs nothing at the return, and the link comes back online
// for the presses after it. Frozen, the program reads the press and both of
// logind's signals only as it wakes, as after a sleep that came too soon
// for it to hear of it.
void TestMqttBroker::aPressWhileAsleepRunsNothing_data() {
    QTest::addColumn<bool>("frozen");
    QTest::newRow("sleep heard") << false;
    QTest::newRow("frozen through the sleep") << true;
}

void TestMqttBroker::aPressWhileAsleepRunsNothing() {
    QFETCH(bool, frozen);
    const auto prepareForSleep = [this](bool start) {
        return !m_bus
                    ->call(MockBus::Bus::System, QStringLiteral("org.freedesktop.login1"),
                           QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.DBus.Mock.EmitSignal"),
                           QStringLiteral("('org.freedesktop.login1.Manager', 'PrepareForSleep', 'b', [<%1>])")
                               .arg(start ? "true" : "false"))
                    .startsWith(QStringLiteral("error"));
    };
    startProgram();
    Watcher live(m_broker->port(), {topic("availability")});
    QTRY_COMPARE_WITH_TIMEOUT(live.last(topic("availability")), QByteArray("online"), 10000);
    m_bus->clearCalls(QStringLiteral("logind"));
    const pid_t pid = pid_t(m_machine->process().processId());

    if (frozen) {
        ::kill(pid, SIGSTOP);
        QVERIFY(publish(m_broker->port(), topic("sleep/set"), "PRESS"));
        QVERIFY(prepareForSleep(true));
        QVERIFY(prepareForSleep(false));
        ::kill(pid, SIGCONT);
    } else {
        QVERIFY(prepareForSleep(true));
        QTRY_COMPARE_WITH_TIMEOUT(live.last(topic("availability")), QByteArray("offline"), 5000);
        QVERIFY(publish(m_broker->port(), topic("sleep/set"), "PRESS"));
        QVERIFY(prepareForSleep(false));
    }
    // Offline for the sleep, online again after it.
    const QString offline = topic("availability") + QStringLiteral(" offline");
    QTRY_VERIFY_WITH_TIMEOUT(live.seen().contains(offline), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(live.seen().mid(live.seen().indexOf(offline)).last(),
                              topic("availability") + QStringLiteral(" online"), 10000);

    // The broker hands a connection's messages on in order: once the lock
    // pressed after the return has run, a sleep taken would have run too.
    QVERIFY(publish(m_broker->port(), topic("lockworkstation/set"), "PRESS"));
    QTRY_COMPARE_WITH_TIMEOUT(m_bus->calls(QStringLiteral("logind")), QStringList{"LockSession [\"auto\"]"}, 5000);
}

// TLS against the system's CA store (OpenSSL's SSL_CERT_FILE standing in for
// it) or a CA file given instead of it: the broker is taken when the one
// used holds its CA, refused otherwise, and the refusal says why.
void TestMqttBroker::tlsChecksTheCertificate_data() {
    QTest::addColumn<bool>("storeHoldsCa");
    QTest::addColumn<QString>("caFile"); // in the broker's folder; empty: the store
    QTest::addColumn<QString>("host");   // the broker's name as given; its certificate is for localhost
    QTest::addColumn<bool>("connects");
    QTest::addColumn<QStringList>("told");
    const QString localhost = QStringLiteral("localhost");
    QTest::newRow("store without the CA")
        << false << "" << localhost << false << QStringList{"certificate verify failed", "the system's CA store"};
    QTest::newRow("store with the CA") << true << "" << localhost << true << QStringList{};
    QTest::newRow("file with the CA, store without") << false << "ca.pem" << localhost << true << QStringList{};
    QTest::newRow("file of another CA") << false << "other-ca.pem" << localhost << false
                                        << QStringList{"certificate verify failed: unable to get local issuer",
                                                       "checked against the CA file", "other-ca.pem"};
    // The file given is the only one trusted, the store is not asked.
    QTest::newRow("file of another CA, store with the CA")
        << true << "other-ca.pem" << localhost << false << QStringList{"certificate verify failed", "other-ca.pem"};
    QTest::newRow("file missing") << true << "missing.pem" << localhost << false
                                  << QStringList{"the CA file", "missing.pem", "cannot be read: No such file"};
    // Given by its address, nothing is looked up: told within start().
    QTest::newRow("file missing, by address")
        << true << "missing.pem"
        << "127.0.0.1" << false << QStringList{"the CA file", "missing.pem", "cannot be read"};
    QTest::newRow("file without a certificate")
        << true << "ext" << localhost << false
        << QStringList{"the CA file", "ext could not be loaded: ", "no certificate"};
    // The same broker under a name its certificate does not give.
    QTest::newRow("another name, store with the CA")
        << true << ""
        << "127.0.0.1" << false
        << QStringList{"certificate verify failed: the certificate is not for 127.0.0.1", "the system's CA store"};
    QTest::newRow("another name, file with the CA")
        << false << "ca.pem"
        << "127.0.0.1" << false
        << QStringList{"certificate verify failed: the certificate is not for 127.0.0.1", "ca.pem"};
}

void TestMqttBroker::tlsChecksTheCertificate() {
    QFETCH(bool, storeHoldsCa);
    QFETCH(QString, caFile);
    QFETCH(QString, host);
    QFETCH(bool, connects);
    QFETCH(QStringList, told);
    if (tool("openssl").isEmpty())
        QFAIL("openssl is needed (scripts/packages-tests.txt)");
    Broker tls(freePort(), true);
    QVERIFY(QFile::exists(tls.dir(QStringLiteral("other-ca.pem"))));
    QVERIFY(tls.start());
    platform::MqttOptions options;
    options.host = host.toStdString();
    options.port = tls.port();
    options.tls = true;
    options.caFile = caFile.isEmpty() ? std::string() : tls.dir(caFile).toStdString();
    options.clientId = "quellwatt-tls";
    EnvOverride store("SSL_CERT_FILE",
                      storeHoldsCa ? tls.dir(QStringLiteral("ca.pem")).toUtf8() : QByteArray("/nonexistent/ca.pem"));
    MqttProbe probe;
    QSignalSpy finished(&probe, &MqttProbe::finished);
    probe.start(options);
    // The answer may come within start() already (a refusal found at once,
    // a name looked up before its first poll), before a wait would begin;
    // past the probe's own time-out, so that one is told as its answer.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, MqttProbe::kTimeoutMs + 5000);
    const QString text = finished.at(0).at(1).toString();
    QVERIFY2(finished.at(0).at(0).toBool() == connects, qPrintable(text));
    for (const QString& part : told)
        QVERIFY2(text.contains(part), qPrintable(text));
}

// The tray program takes mqtt_cafile from its settings: a broker whose CA
// only that file holds sees it online.
void TestMqttBroker::tlsWithTheGivenCaFile() {
    Broker tls(freePort(), true);
    QVERIFY(tls.start());
    m_machine = std::make_unique<Machine>();
    QVERIFY(m_machine->prepare(QString::fromLatin1(kNode), tls.port(), [&tls](Settings& params) {
        params.mqtt_host = QStringLiteral("localhost");
        params.mqtt_tls = true;
        params.mqtt_cafile = tls.dir(QStringLiteral("ca.pem"));
    }));
    QProcessEnvironment env = m_bus->environment();
    env.insert(QStringLiteral("SSL_CERT_FILE"), QStringLiteral("/nonexistent/ca.pem"));
    QVERIFY(m_machine->start(env));
    QProcess sub;
    sub.start(tool("mosquitto_sub"),
              {QStringLiteral("-h"), QStringLiteral("localhost"), QStringLiteral("-p"), QString::number(tls.port()),
               QStringLiteral("--cafile"), tls.dir(QStringLiteral("ca.pem")), QStringLiteral("-t"),
               topic("availability"), QStringLiteral("-C"), QStringLiteral("1"), QStringLiteral("-W"),
               QStringLiteral("10")});
    QVERIFY(sub.waitForFinished(15000));
    QCOMPARE(sub.readAllStandardOutput().trimmed(), QByteArray("online"));
}

// Twenty machines on one broker, their commands apart: a press for one is
// run by that one alone. Each handles its messages in the order the broker
// sends them, so once every machine ran the sleep pressed for it after the
// one lock press, any other that took the lock would have run it already.
void TestMqttBroker::twentyMachinesEachAnswerTheirOwn() {
    constexpr int kMachines = 20;
    m_machine.reset();
    std::vector<std::unique_ptr<Machine>> machines;
    Watcher live(m_broker->port(), {QStringLiteral("quellwatt/+/availability")});
    for (int n = 0; n < kMachines; ++n) {
        machines.push_back(std::make_unique<Machine>());
        QVERIFY(machines.back()->prepare(QStringLiteral("node %1").arg(n), m_broker->port()));
        QVERIFY(machines.back()->start(m_bus->environment()));
    }
    const auto online = [&live] {
        for (int n = 0; n < kMachines; ++n)
            if (live.last(QStringLiteral("quellwatt/node_%1/availability").arg(n)) != "online")
                return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(online(), 30000);
    m_bus->clearCalls(QStringLiteral("logind"));
    QVERIFY(publish(m_broker->port(), QStringLiteral("quellwatt/node_7/lockworkstation/set"), "PRESS"));
    for (int n = 0; n < kMachines; ++n)
        QVERIFY(publish(m_broker->port(), QStringLiteral("quellwatt/node_%1/sleep/set").arg(n), "PRESS"));
    QTRY_COMPARE_WITH_TIMEOUT(m_bus->calls(QStringLiteral("logind")).count(QStringLiteral("Suspend [false]")),
                              kMachines, 15000);
    QCOMPARE(m_bus->calls(QStringLiteral("logind")).count(QStringLiteral("LockSession [\"auto\"]")), 1);
}

static RegisterTest<TestMqttBroker> registered(TestRun::WhenNamed);

#include "tst_broker.moc"

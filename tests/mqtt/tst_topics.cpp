// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/mqttdiscovery.h"
#include "mqtt/mqtttopics.h"
#include "tests/support/testrunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The topics of a machine, its discovery messages and what its command
// topics take: a node name never leaves its subtree, a payload is checked
// against what the entity offers.
class TestMqttTopics : public QObject {
    Q_OBJECT
private slots:
    void nodeStaysInItsSubtree_data();
    void nodeStaysInItsSubtree();
    void prefixLevels_data();
    void prefixLevels();
    void discoveryNamesItsTopics();
    void plansOffNoSelect();
    void commandPayloads_data();
    void commandPayloads();
    void statePayloads();
};

void TestMqttTopics::nodeStaysInItsSubtree_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("id");
    QTest::newRow("plain") << "office-pc"
                           << "office-pc";
    QTest::newRow("a slash climbs no level") << "../other/box"
                                             << "___other_box";
    QTest::newRow("wildcards") << "a+b#c"
                               << "a_b_c";
    QTest::newRow("blanks trimmed, inner ones replaced") << "  Living room PC "
                                                         << "Living_room_PC";
    QTest::newRow("non-ASCII, a pair one character") << QString::fromUtf8("Küche😀") << "K_che_";
    QTest::newRow("control characters") << QString::fromUtf8("a\tb\nc\x01") << "a_b_c_";
    QTest::newRow("empty: the host name") << ""
                                          << "host-1";
    QTest::newRow("blanks only: the host name") << "   "
                                                << "host-1";
    QTest::newRow("long, cut at 64") << QString(100, u'x') << QString(64, u'x');
}

void TestMqttTopics::nodeStaysInItsSubtree() {
    QFETCH(QString, node);
    QFETCH(QString, id);
    const MqttTopics topics(node, QStringLiteral("homeassistant"), QStringLiteral("host-1"));
    QCOMPARE(topics.node(), id);
    const QStringList all{topics.availability(), topics.state(QStringLiteral("battery_level")),
                          topics.command(QStringLiteral("shutdown")), topics.image(QStringLiteral("screenshot")),
                          topics.config(QStringLiteral("button"), QStringLiteral("shutdown"))};
    for (const QString& topic : all) {
        QVERIFY2(!topic.contains(u'+') && !topic.contains(u'#') && !topic.contains(u' '), qPrintable(topic));
        QVERIFY2(!topic.split(u'/').contains(QString()), qPrintable(topic));
    }
    QCOMPARE(topics.availability(), "quellwatt/" + id + "/availability");
    QCOMPARE(topics.command(QStringLiteral("shutdown")), "quellwatt/" + id + "/shutdown/set");
    QCOMPARE(topics.config(QStringLiteral("button"), QStringLiteral("shutdown")),
             "homeassistant/button/" + id + "/shutdown/config");
}

void TestMqttTopics::prefixLevels_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("levels");
    QTest::newRow("default") << "homeassistant"
                             << "homeassistant";
    QTest::newRow("empty") << ""
                           << "homeassistant";
    QTest::newRow("two levels") << "site/ha"
                                << "site/ha";
    QTest::newRow("empty levels dropped") << "/site//ha/"
                                          << "site/ha";
    QTest::newRow("wildcards") << "#/+"
                               << "_/_";
    QTest::newRow("blank levels") << " / "
                                  << "homeassistant";
}

void TestMqttTopics::prefixLevels() {
    QFETCH(QString, prefix);
    QFETCH(QString, levels);
    QCOMPARE(sanitizedPrefix(prefix), levels);
}

namespace {

QJsonObject configOf(const MqttTopics& topics, const QList<Entity>& entities, const QString& component,
                     const QString& object, const QStringList& plans) {
    for (const Entity& e : entities)
        if (e.component == component && e.object == object)
            return QJsonDocument::fromJson(discoveryConfig(topics, e, plans)).object();
    return {};
}

} // namespace

void TestMqttTopics::discoveryNamesItsTopics() {
    const MqttTopics topics(QStringLiteral("Office PC"), QStringLiteral("homeassistant"), QStringLiteral("h"));
    const QStringList plans{QStringLiteral("Power Saver"), QStringLiteral("Balanced"), QStringLiteral("Performance")};
    const QList<Entity> entities = discoveryEntities(plans);
    // One button per remote power command, and each config valid JSON of
    // one device, available on the node's topic.
    QStringList buttons;
    for (const Entity& e : entities) {
        const QJsonObject c = QJsonDocument::fromJson(discoveryConfig(topics, e, plans)).object();
        QVERIFY2(!c.isEmpty(), qPrintable(e.object));
        QCOMPARE(c[u"availability_topic"].toString(), QStringLiteral("quellwatt/Office_PC/availability"));
        QCOMPARE(c[u"device"][u"identifiers"][0].toString(), QStringLiteral("quellwatt_Office_PC"));
        QCOMPARE(c[u"device"][u"name"].toString(), QStringLiteral("Office PC"));
        QVERIFY(c[u"unique_id"].toString().startsWith(QStringLiteral("quellwatt_Office_PC_")));
        if (e.component == QLatin1String("button"))
            buttons.append(e.object);
    }
    QCOMPARE(buttons, (QStringList{"shutdown", "restart", "sleep", "hibernate", "logoff", "lockworkstation",
                                   "switchuser", "turnscreenoff", "forceshutdown", "forcerestart", "forcelogoff",
                                   "abortshutdown", "screenshot"}));
    const QJsonObject lock = configOf(topics, entities, "button", "lockworkstation", plans);
    QCOMPARE(lock[u"command_topic"].toString(), QStringLiteral("quellwatt/Office_PC/lockworkstation/set"));
    QCOMPARE(lock[u"payload_press"].toString(), QStringLiteral("PRESS"));
    QCOMPARE(lock[u"name"].toString(), QStringLiteral("Lock Workstation"));
    const QJsonObject plan = configOf(topics, entities, "select", "power_plan", plans);
    QCOMPARE(plan[u"command_topic"].toString(), QStringLiteral("quellwatt/Office_PC/power_plan/set"));
    QCOMPARE(plan[u"state_topic"].toString(), QStringLiteral("quellwatt/Office_PC/power_plan/state"));
    QCOMPARE(plan[u"options"].toArray().toVariantList(), QVariant(plans).toList());
    const QJsonObject battery = configOf(topics, entities, "sensor", "battery_level", plans);
    QCOMPARE(battery[u"device_class"].toString(), QStringLiteral("battery"));
    QCOMPARE(battery[u"unit_of_measurement"].toString(), QStringLiteral("%"));
    QCOMPARE(battery[u"state_topic"].toString(), QStringLiteral("quellwatt/Office_PC/battery_level/state"));
    const QJsonObject moment = configOf(topics, entities, "sensor", "task_moment", plans);
    QCOMPARE(moment[u"device_class"].toString(), QStringLiteral("timestamp"));
    const QJsonObject image = configOf(topics, entities, "image", "screenshot", plans);
    QCOMPARE(image[u"image_topic"].toString(), QStringLiteral("quellwatt/Office_PC/screenshot/image"));
    QCOMPARE(image[u"content_type"].toString(), QStringLiteral("image/jpeg"));
}

void TestMqttTopics::plansOffNoSelect() {
    for (const Entity& e : discoveryEntities({}))
        QVERIFY(e.component != QLatin1String("select"));
}

void TestMqttTopics::commandPayloads_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("action"); // EntityAction, -1: refused
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("slot");
    const int power = int(EntityAction::PowerVerb), plan = int(EntityAction::Plan);
    QTest::newRow("press") << "lockworkstation" << QByteArray("PRESS") << power << "lockworkstation" << -1;
    QTest::newRow("press of another word") << "turnscreenoff" << QByteArray("PRESS") << power << "turnscreenoff" << -1;
    QTest::newRow("lower case") << "shutdown" << QByteArray("press") << -1 << "" << -1;
    QTest::newRow("a verb as payload") << "sleep" << QByteArray("shutdown") << -1 << "" << -1;
    QTest::newRow("empty") << "sleep" << QByteArray() << -1 << "" << -1;
    QTest::newRow("press with a newline") << "sleep" << QByteArray("PRESS\n") << -1 << "" << -1;
    QTest::newRow("screenshot") << "screenshot" << QByteArray("PRESS") << int(EntityAction::Screenshot) << "" << -1;
    QTest::newRow("plan by name") << "power_plan" << QByteArray("Balanced") << plan << "" << 1;
    QTest::newRow("plan, UTF-8 name") << "power_plan" << QByteArray("Énergie") << plan << "" << 2;
    QTest::newRow("plan of no such name") << "power_plan" << QByteArray("Turbo") << -1 << "" << -1;
    QTest::newRow("plan by number") << "power_plan" << QByteArray("1") << -1 << "" << -1;
    QTest::newRow("too long") << "power_plan" << QByteArray(kMaxCommandPayload + 1, 'B') << -1 << "" << -1;
    QTest::newRow("a sensor takes none") << "battery_level" << QByteArray("50") << -1 << "" << -1;
}

void TestMqttTopics::commandPayloads() {
    QFETCH(QString, object);
    QFETCH(QByteArray, payload);
    QFETCH(int, action);
    QFETCH(QString, verb);
    QFETCH(int, slot);
    const QStringList plans{QStringLiteral("Power Saver"), QStringLiteral("Balanced"), QString::fromUtf8("Énergie")};
    const QList<Entity> entities = discoveryEntities(plans);
    const auto entity = std::find_if(entities.begin(), entities.end(), [&](const Entity& e) {
        return e.object == object && e.component != QLatin1String("image");
    });
    QVERIFY(entity != entities.end());
    const std::optional<Command> command = parseCommand(*entity, payload, plans);
    QCOMPARE(command ? int(command->action) : -1, action);
    if (command) {
        QCOMPARE(command->verb, verb);
        QCOMPARE(command->planSlot, slot);
    }
}

void TestMqttTopics::statePayloads() {
    ProgramState none;
    QMap<QString, QByteArray> p = ::statePayloads(none);
    QCOMPARE(p.value("battery_level"), QByteArray("None"));
    QCOMPARE(p.value("task_command"), QByteArray("None"));
    QCOMPARE(p.value("task_moment"), QByteArray("None"));
    QCOMPARE(p.value("task_state"), QByteArray("none"));
    QCOMPARE(p.value("cpu_load"), QByteArray("None"));
    ProgramState armed;
    armed.battery = {true, 42, QStringLiteral("discharging"), QStringLiteral("battery"), 3600};
    armed.task = {TaskState::Armed, QStringLiteral("zol shutdown"), 0.0, 1830297600}; // 2028-01-01T00:00:00Z
    armed.activePlan = QStringLiteral("Balanced");
    armed.cpuLoad = 12.4;
    p = ::statePayloads(armed);
    QCOMPARE(p.value("battery_level"), QByteArray("42"));
    QCOMPARE(p.value("battery_state"), QByteArray("discharging"));
    QCOMPARE(p.value("power_source"), QByteArray("battery"));
    QCOMPARE(p.value("task_command"), QByteArray("zol shutdown"));
    QCOMPARE(p.value("task_state"), QByteArray("armed"));
    QCOMPARE(p.value("power_plan"), QByteArray("Balanced"));
    QCOMPARE(p.value("cpu_load"), QByteArray("12"));
    // The moment with its offset, the same instant whatever the zone.
    const QDateTime moment = QDateTime::fromString(QString::fromUtf8(p.value("task_moment")), Qt::ISODate);
    QVERIFY(moment.isValid());
    QCOMPARE(moment.toSecsSinceEpoch(), 1830297600);
    QVERIFY(p.value("task_moment").contains('+') || p.value("task_moment").endsWith('Z') ||
            p.value("task_moment").lastIndexOf('-') > 10);
}

static RegisterTest<TestMqttTopics> registered;

#include "tst_topics.moc"

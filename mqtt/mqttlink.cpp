// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/mqttlink.h"

#include "control/programcontrol.h"
#include "core/logcategories.h"
#include "platform/wallclocktimer.h"

#include <QPointer>

#include <algorithm>

platform::MqttOptions mqttOptions(const Settings& params, const MqttTopics& topics) {
    platform::MqttOptions options;
    options.host = params.mqtt_host.trimmed().toStdString();
    options.tls = params.mqtt_tls;
    if (options.tls)
        options.caFile = params.mqtt_cafile.toStdString();
    options.port = params.mqtt_port >= 1 && params.mqtt_port <= 65535 ? params.mqtt_port : (options.tls ? 8883 : 1883);
    options.user = params.mqtt_user.toStdString();
    options.password = params.mqtt_pass.toStdString();
    options.clientId = ("quellwatt-" + topics.node()).toStdString();
    options.keepaliveSeconds = MqttConnection::kKeepaliveSeconds;
    options.willTopic = topics.availability().toStdString();
    options.willPayload = kOffline;
    options.maxPayload = kMaxCommandPayload;
    return options;
}

MqttLink::MqttLink(ProgramControl& control, Services services, MqttConnection::ClientFactory factory, QObject* parent)
    : QObject(parent), m_control(control), m_services(std::move(services)), m_connection(std::move(factory)) {
    connect(&m_connection, &MqttConnection::stateChanged, this, &MqttLink::stateChanged);
    connect(&m_connection, &MqttConnection::connected, this, &MqttLink::onConnected);
    // Commands run from the event loop, after the library's read returned:
    // one may end the program, and with it this connection. One read before
    // a sleep or a return that came in between runs nothing.
    connect(&m_connection, &MqttConnection::message, this,
            [this](const QString& topic, const QByteArray& payload, bool retained) {
                if (m_asleep) {
                    qCDebug(lcMqtt, "a message on %s ignored: the machine goes to sleep", qPrintable(topic));
                    return;
                }
                QMetaObject::invokeMethod(
                    this,
                    [this, topic, payload, retained, epoch = m_epoch] { onMessage(topic, payload, retained, epoch); },
                    Qt::QueuedConnection);
            });
    m_sleepGiveUp.setSingleShot(true);
    m_sleepGiveUp.setInterval(kSleepGiveUpMs);
    connect(&m_sleepGiveUp, &QTimer::timeout, this, &MqttLink::resumed);
    // Called from within the bus's processing; nothing here waits on it.
    m_sleepWatch = platform::watchSleep(m_services.systemBus, [this](bool going) {
        if (going)
            sleeping();
        else
            resumed();
    });
    for (auto changed : {&ProgramControl::taskChanged, &ProgramControl::batteryChanged,
                         &ProgramControl::activePlanChanged, &ProgramControl::cpuLoadChanged})
        connect(&m_control, changed, this, &MqttLink::publishState);
    connect(&m_control, &ProgramControl::plansChanged, this, [this] {
        if (m_connection.state() != MqttConnection::State::Connected || m_control.plans() == m_plans)
            return;
        publishDiscovery();
        publishState();
    });
}

MqttLink::~MqttLink() {
    m_sleepWatch.reset();
    stop();
}

// "offline" and a goodbye, so that the broker keeps nothing for a
// connection that would wake up with the machine; no try until the return.
void MqttLink::sleeping() {
    ++m_epoch;
    m_asleep = true;
    m_sleepGiveUp.start();
    qCDebug(lcMqtt, "the machine goes to sleep");
    if (m_topics && m_connection.state() == MqttConnection::State::Connected)
        m_connection.publish(m_topics->availability(), kOffline, true, 1);
    m_connection.stop();
}

// Whatever the old connection still holds or brings is dropped with it.
void MqttLink::resumed() {
    ++m_epoch;
    m_asleep = false;
    m_sleepGiveUp.stop();
    if (!m_enabled)
        return;
    qCDebug(lcMqtt, "the machine is back: connecting anew");
    m_connection.start(m_options);
}

void MqttLink::apply(const Settings& params) {
    const MqttTopics topics(params.mqtt_node, params.mqtt_prefix, m_services.hostName);
    const platform::MqttOptions options = mqttOptions(params, topics);
    const bool enabled = params.mqtt_enabled && !options.host.empty();
    if (!enabled) {
        stop();
        return;
    }
    const bool sameTopics = m_topics && m_topics->node() == topics.node() &&
                            m_topics->config(QString(), QString()) == topics.config(QString(), QString());
    if (m_enabled && options == m_options && sameTopics)
        return;
    if (m_enabled && !sameTopics)
        retire();
    m_topics = topics;
    m_options = options;
    m_enabled = true;
    // Asleep, the connection waits for the return.
    if (!m_asleep)
        m_connection.start(options);
    emit stateChanged();
}

void MqttLink::stop() {
    if (m_topics && m_connection.state() == MqttConnection::State::Connected)
        m_connection.publish(m_topics->availability(), kOffline, true, 1);
    m_connection.stop();
    if (m_enabled) {
        m_enabled = false;
        emit stateChanged();
    }
}

// The old node's entities leave Home Assistant: an empty retained config
// deletes one.
void MqttLink::retire() {
    if (!m_topics || m_connection.state() != MqttConnection::State::Connected)
        return;
    for (const Entity& entity : m_entities)
        m_connection.publish(m_topics->config(entity.component, entity.object), {}, true, 1);
    m_connection.publish(m_topics->availability(), kOffline, true, 1);
}

void MqttLink::onConnected() {
    publishDiscovery();
    m_connection.publish(m_topics->availability(), kOnline, true, 1);
    m_published.clear();
    publishState();
}

void MqttLink::publishDiscovery() {
    m_plans = m_control.plans();
    const QList<Entity> before = m_entities;
    m_entities = discoveryEntities(m_plans);
    // An entity that is no longer offered (the plans switched off) is taken away.
    for (const Entity& old : before)
        if (std::none_of(m_entities.begin(), m_entities.end(),
                         [&](const Entity& e) { return e.component == old.component && e.object == old.object; }))
            m_connection.publish(m_topics->config(old.component, old.object), {}, true, 1);
    m_commands.clear();
    for (const Entity& entity : m_entities) {
        m_connection.publish(m_topics->config(entity.component, entity.object),
                             discoveryConfig(*m_topics, entity, m_plans), true, 1);
        if (entity.action == EntityAction::None)
            continue;
        const QString topic = m_topics->command(entity.object);
        m_commands.insert(topic, entity);
        m_connection.subscribe(topic);
    }
}

void MqttLink::publishState() {
    if (!m_topics || m_connection.state() != MqttConnection::State::Connected)
        return;
    const ProgramState now{m_control.task(), m_control.battery(), m_control.activePlan(), m_control.cpuLoad()};
    const QMap<QString, QByteArray> payloads = statePayloads(now);
    for (auto it = payloads.begin(); it != payloads.end(); ++it) {
        if (m_published.value(it.key()) == it.value() && m_published.contains(it.key()))
            continue;
        if (it.key() == QLatin1String("power_plan") && m_plans.isEmpty())
            continue;
        if (m_connection.publish(m_topics->state(it.key()), it.value(), true, 0))
            m_published.insert(it.key(), it.value());
    }
}

void MqttLink::onMessage(const QString& topic, const QByteArray& payload, bool retained, quint64 epoch) {
    if (epoch != m_epoch || m_asleep) {
        qCDebug(lcMqtt, "a message on %s ignored: it came before the machine slept", qPrintable(topic));
        return;
    }
    const auto entity = m_commands.constFind(topic);
    if (entity == m_commands.constEnd())
        return;
    // A press kept by the broker would run again at every connection.
    if (retained) {
        qCDebug(lcMqtt, "a retained message on %s ignored", qPrintable(topic));
        return;
    }
    const std::optional<Command> command = parseCommand(*entity, payload, m_plans);
    if (!command) {
        qCDebug(lcMqtt, "a payload of %lld bytes on %s ignored", static_cast<long long>(payload.size()),
                qPrintable(topic));
        return;
    }
    if (command->action == EntityAction::PowerVerb || command->action == EntityAction::Screenshot) {
        QElapsedTimer& last = m_pressed[entity->object];
        if (last.isValid() && last.elapsed() < kPressIntervalMs) {
            qCDebug(lcMqtt, "a press on %s dropped: the last ran %lld ms ago", qPrintable(topic),
                    static_cast<long long>(last.elapsed()));
            return;
        }
        last.start();
    }
    switch (command->action) {
    case EntityAction::PowerVerb:
        m_control.run(command->verb);
        break;
    case EntityAction::Plan:
        m_control.switchPlan(command->planSlot);
        break;
    case EntityAction::Screenshot:
        if (m_services.takeScreenshot) {
            const QString imageTopic = m_topics->image(entity->object);
            m_services.takeScreenshot([self = QPointer<MqttLink>(this), imageTopic](const QByteArray& jpeg) {
                if (self && !jpeg.isEmpty())
                    self->m_connection.publish(imageTopic, jpeg, false, 0);
            });
        }
        break;
    case EntityAction::None:
        break;
    }
}

QString MqttLink::stateText() const {
    const QString broker = QString::fromStdString(m_options.host) + u':' + QString::number(m_options.port);
    switch (m_connection.state()) {
    case MqttConnection::State::Off:
        return tr("Off.");
    case MqttConnection::State::Connecting:
        return tr("Connecting to %1 ...").arg(broker);
    case MqttConnection::State::Connected:
        return tr("Connected to %1 as \"%2\".").arg(broker, m_topics ? m_topics->node() : QString());
    case MqttConnection::State::Waiting:
        return tr("Not connected to %1 (%2). Next try in %3 s.")
            .arg(broker, m_connection.error())
            .arg((m_connection.retryMs() + 999) / 1000);
    case MqttConnection::State::Unavailable:
        return tr("MQTT cannot be used: %1").arg(m_connection.error());
    }
    return {};
}

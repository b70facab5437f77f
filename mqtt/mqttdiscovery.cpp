// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/mqttdiscovery.h"

#include "power/powercommands.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Home Assistant's picture for each power command (Material Design Icons).
const char* powerIcon(PowerCommandId id) {
    switch (id) {
    case PowerCommandId::Shutdown:
    case PowerCommandId::ForceShutdown:
        return "mdi:power";
    case PowerCommandId::Restart:
    case PowerCommandId::ForceRestart:
        return "mdi:restart";
    case PowerCommandId::Sleep:
        return "mdi:sleep";
    case PowerCommandId::Hibernate:
        return "mdi:power-sleep";
    case PowerCommandId::Logoff:
    case PowerCommandId::ForceLogoff:
        return "mdi:logout";
    case PowerCommandId::LockWorkstation:
        return "mdi:lock";
    case PowerCommandId::SwitchUser:
        return "mdi:account-switch";
    case PowerCommandId::TurnScreenOff:
        return "mdi:monitor-off";
    case PowerCommandId::AbortShutdown:
        return "mdi:cancel";
    default:
        return "mdi:power-settings";
    }
}

struct SensorRow {
    const char* object;
    const char* name;
    const char* deviceClass; // nullptr: none
    const char* unit;        // nullptr: none
    const char* icon;
};

const SensorRow kSensors[] = {
    {"battery_level", "Battery level", "battery", "%", nullptr},
    {"battery_state", "Battery state", nullptr, nullptr, "mdi:battery-charging"},
    {"power_source", "Power source", nullptr, nullptr, "mdi:power-plug"},
    {"task_command", "Scheduled task", nullptr, nullptr, "mdi:timer-outline"},
    {"task_moment", "Scheduled task time", "timestamp", nullptr, nullptr},
    {"task_state", "Scheduled task state", nullptr, nullptr, "mdi:timer-cog-outline"},
    {"cpu_load", "CPU load", nullptr, "%", "mdi:cpu-64-bit"},
};

const SensorRow* sensorRow(const QString& object) {
    for (const SensorRow& row : kSensors)
        if (object == QLatin1String(row.object))
            return &row;
    return nullptr;
}

const QString kPlanObject = QStringLiteral("power_plan");
const QString kScreenshotObject = QStringLiteral("screenshot");
const QByteArray kNone = "None";

} // namespace

QList<Entity> discoveryEntities(const QStringList& plans) {
    QList<Entity> entities;
    for (const PowerCommand& command : powerCommands())
        if (command.remoteWord)
            entities.append({QStringLiteral("button"), QString::fromLatin1(command.remoteWord),
                             QString::fromLatin1(command.caption), EntityAction::PowerVerb,
                             QString::fromLatin1(command.verb), false});
    entities.append({QStringLiteral("button"),
                     kScreenshotObject,
                     QStringLiteral("Take screenshot"),
                     EntityAction::Screenshot,
                     {},
                     false});
    entities.append(
        {QStringLiteral("image"), kScreenshotObject, QStringLiteral("Screenshot"), EntityAction::None, {}, false});
    if (!plans.isEmpty())
        entities.append(
            {QStringLiteral("select"), kPlanObject, QStringLiteral("Power plan"), EntityAction::Plan, {}, true});
    for (const SensorRow& row : kSensors)
        entities.append({QStringLiteral("sensor"),
                         QString::fromLatin1(row.object),
                         QString::fromLatin1(row.name),
                         EntityAction::None,
                         {},
                         true});
    return entities;
}

QByteArray discoveryConfig(const MqttTopics& topics, const Entity& entity, const QStringList& plans) {
    const QString device = QStringLiteral("quellwatt_") + topics.node();
    QJsonObject config{
        {QStringLiteral("name"), entity.name},
        {QStringLiteral("unique_id"), device + u'_' + entity.component + u'_' + entity.object},
        {QStringLiteral("object_id"), topics.node() + u'_' + entity.object},
        {QStringLiteral("availability_topic"), topics.availability()},
        {QStringLiteral("payload_available"), QLatin1String(kOnline)},
        {QStringLiteral("payload_not_available"), QLatin1String(kOffline)},
        {QStringLiteral("device"), QJsonObject{{QStringLiteral("identifiers"), QJsonArray{device}},
                                               {QStringLiteral("name"), topics.nodeName()},
                                               {QStringLiteral("manufacturer"), QStringLiteral("Quellwatt")},
                                               {QStringLiteral("model"), QStringLiteral("Quellwatt power control")},
                                               {QStringLiteral("sw_version"), QStringLiteral(ZOL_VERSION)}}},
    };
    switch (entity.action) {
    case EntityAction::PowerVerb:
        config.insert(QStringLiteral("command_topic"), topics.command(entity.object));
        config.insert(QStringLiteral("payload_press"), QLatin1String(kPress));
        for (const PowerCommand& command : powerCommands())
            if (entity.verb == QLatin1String(command.verb))
                config.insert(QStringLiteral("icon"), QLatin1String(powerIcon(command.id)));
        break;
    case EntityAction::Screenshot:
        config.insert(QStringLiteral("command_topic"), topics.command(entity.object));
        config.insert(QStringLiteral("payload_press"), QLatin1String(kPress));
        config.insert(QStringLiteral("icon"), QStringLiteral("mdi:monitor-screenshot"));
        break;
    case EntityAction::Plan:
        config.insert(QStringLiteral("command_topic"), topics.command(entity.object));
        config.insert(QStringLiteral("state_topic"), topics.state(entity.object));
        config.insert(QStringLiteral("options"), QJsonArray::fromStringList(plans));
        config.insert(QStringLiteral("icon"), QStringLiteral("mdi:speedometer"));
        break;
    case EntityAction::None:
        if (entity.component == QLatin1String("image")) {
            config.insert(QStringLiteral("image_topic"), topics.image(entity.object));
            config.insert(QStringLiteral("content_type"), QStringLiteral("image/jpeg"));
        } else if (const SensorRow* row = sensorRow(entity.object)) {
            config.insert(QStringLiteral("state_topic"), topics.state(entity.object));
            if (row->deviceClass)
                config.insert(QStringLiteral("device_class"), QLatin1String(row->deviceClass));
            if (row->unit) {
                config.insert(QStringLiteral("unit_of_measurement"), QLatin1String(row->unit));
                config.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
            }
            if (row->icon)
                config.insert(QStringLiteral("icon"), QLatin1String(row->icon));
        }
        break;
    }
    return QJsonDocument(config).toJson(QJsonDocument::Compact);
}

QMap<QString, QByteArray> statePayloads(const ProgramState& state) {
    QMap<QString, QByteArray> payloads;
    const BatterySnapshot& b = state.battery;
    payloads.insert(QStringLiteral("battery_level"),
                    b.present && b.percentage >= 0 ? QByteArray::number(b.percentage) : kNone);
    payloads.insert(QStringLiteral("battery_state"), b.present ? b.state.toUtf8() : kNone);
    payloads.insert(QStringLiteral("power_source"), b.source.isEmpty() ? kNone : b.source.toUtf8());
    const bool task = state.task.state != TaskState::None;
    payloads.insert(QStringLiteral("task_command"), task ? state.task.command.toUtf8() : kNone);
    // ISO 8601 with the offset from UTC, as a timestamp sensor reads it.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(state.task.moment);
    payloads.insert(QStringLiteral("task_moment"),
                    task ? at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODate).toUtf8() : kNone);
    payloads.insert(QStringLiteral("task_state"), taskStateName(state.task.state));
    payloads.insert(QStringLiteral("cpu_load"), state.cpuLoad ? QByteArray::number(*state.cpuLoad, 'f', 0) : kNone);
    payloads.insert(kPlanObject, state.activePlan.isEmpty() ? kNone : state.activePlan.toUtf8());
    return payloads;
}

std::optional<Command> parseCommand(const Entity& entity, const QByteArray& payload, const QStringList& plans) {
    if (payload.size() > kMaxCommandPayload)
        return std::nullopt;
    switch (entity.action) {
    case EntityAction::PowerVerb:
    case EntityAction::Screenshot:
        if (payload != kPress)
            return std::nullopt;
        return Command{entity.action, entity.verb, -1};
    case EntityAction::Plan: {
        const qsizetype slot = plans.indexOf(QString::fromUtf8(payload));
        if (slot < 0)
            return std::nullopt;
        return Command{EntityAction::Plan, {}, static_cast<int>(slot)};
    }
    case EntityAction::None:
        break;
    }
    return std::nullopt;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "control/programcontrol.h"
#include "mqtt/mqtttopics.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What Home Assistant's MQTT discovery
// (https://www.home-assistant.io/integrations/mqtt/#mqtt-discovery) is told
// of one machine, one device with these entities, and the state messages
// of those that have one. Pure functions of the program's state.

// What a command topic does when a message comes.
enum class EntityAction {
    None,       // the entity takes no command (sensors, the picture)
    PowerVerb,  // a button: the power command `verb`, as the remote page runs it
    Screenshot, // a button: the screen's picture published on the image topic
    Plan,       // the plan select: the favourite of the name received
};

struct Entity {
    QString component; // "button", "select", "sensor", "image"
    QString object;    // the object id: the topic level and the unique id's end
    QString name;
    EntityAction action = EntityAction::None;
    QString verb; // PowerVerb: the power command's verb
    bool hasState = false;
};

// Every entity of a machine whose favourite plans are `plans` (no select
// when there are none: the plans are switched off).
QList<Entity> discoveryEntities(const QStringList& plans);

// The retained config message of `entity`.
QByteArray discoveryConfig(const MqttTopics& topics, const Entity& entity, const QStringList& plans);

// Every state message: its object id to its payload. "None" where the
// value is not known (Home Assistant shows "unknown").
struct ProgramState {
    TaskSnapshot task;
    BatterySnapshot battery;
    QString activePlan;
    std::optional<double> cpuLoad;
};
QMap<QString, QByteArray> statePayloads(const ProgramState& state);

// What a message on a command topic asks; nothing for a payload the entity
// does not take (a button's other than "PRESS", a plan name not among the
// favourites, one longer than kMaxCommandPayload).
struct Command {
    EntityAction action = EntityAction::None;
    QString verb;
    int planSlot = -1;
};
std::optional<Command> parseCommand(const Entity& entity, const QByteArray& payload, const QStringList& plans);

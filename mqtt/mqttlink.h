// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/settings.h"
#include "mqtt/mqttconnection.h"
#include "mqtt/mqttdiscovery.h"
#include "mqtt/mqtttopics.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class DBusConnection;
class ResumeWatch;
} // namespace platform

class ProgramControl;

// The connection's options from the settings: the port's default follows
// TLS (1883, 8883), the client id is the node's, and the last will says
// "offline" on the availability topic.
platform::MqttOptions mqttOptions(const Settings& params, const MqttTopics& topics);

// The home automation link: this machine as one device of a broker shared by
// the machines of a home or a lab. Once connected it announces its entities
// to Home Assistant's discovery (retained), says "online", subscribes to its
// own command topics only (no wildcard) and publishes its state, retained,
// whenever the program signals a change. A command runs as the remote page's
// commands do: a power command of the table through the control's run(), not
// interactive; a plan as its button. Retained messages on a command topic
// (left by someone, sent at every subscription) and payloads the entity does
// not take are ignored, never passed on. A button runs at most once in
// kPressIntervalMs: presses of it that come sooner are dropped, so a flood of
// them (a script gone wrong, a peer on the broker) runs neither thousands of
// power calls a second nor a screenshot after another for minutes.
// A press meant for a machine that sleeps is stale when it wakes: as logind
// says the machine goes to sleep the link says "offline" and leaves the
// broker, and nothing read after that runs; at the return it connects anew
// (a clean session, so the broker kept nothing for it) and announces itself
// again. A return that logind never told is caught by the connection itself.
class MqttLink : public QObject {
    Q_OBJECT
public:
    struct Services {
        // The screen's picture as JPEG bytes, handed to `done` (empty: none
        // could be taken).
        std::function<void(std::function<void(const QByteArray& jpeg)> done)> takeScreenshot;
        QString hostName; // the node's name when mqtt_node is empty
        // logind's bus, whose PrepareForSleep the link follows (none: no sleep is heard).
        platform::DBusConnection* systemBus = nullptr;
    };

    static constexpr int kPressIntervalMs = 1000;
    // A sleep that logind announced but whose end it never told is taken as
    // over after this much awake time (the monotonic clock stands still
    // while the machine sleeps).
    static constexpr int kSleepGiveUpMs = 60 * 1000;

    MqttLink(ProgramControl& control, Services services,
             MqttConnection::ClientFactory factory = platform::makeMqttClient, QObject* parent = nullptr);
    ~MqttLink() override;

    // Starts, restarts or stops the link for these settings (mqtt_enabled
    // and the broker's); settings that did not change leave a connection
    // as it is. A new node or prefix takes the old one's entities away.
    void apply(const Settings& params);
    // "offline" published, then a goodbye: at the program's end.
    void stop();

    // logind's PrepareForSleep(true) and (false).
    void sleeping();
    void resumed();

    const MqttConnection& connection() const { return m_connection; }
    // The connection's state in a line for the configuration dialog.
    QString stateText() const;

signals:
    void stateChanged();

private:
    void onConnected();
    void onMessage(const QString& topic, const QByteArray& payload, bool retained, quint64 epoch);
    void publishDiscovery();
    void publishState();
    void retire();

    ProgramControl& m_control;
    Services m_services;
    MqttConnection m_connection;
    std::optional<MqttTopics> m_topics;
    platform::MqttOptions m_options;
    bool m_enabled = false;
    QList<Entity> m_entities;
    QStringList m_plans;                     // the select's options as announced
    QHash<QString, Entity> m_commands;       // command topic to its entity
    QMap<QString, QByteArray> m_published;   // object id to the state last published
    QHash<QString, QElapsedTimer> m_pressed; // a button's object id to the time its last press ran
    bool m_asleep = false;                   // between logind's PrepareForSleep(true) and (false)
    quint64 m_epoch = 0;                     // counts sleeps and returns: a message read before one runs nothing
    QTimer m_sleepGiveUp;
    std::unique_ptr<platform::ResumeWatch> m_sleepWatch;
};

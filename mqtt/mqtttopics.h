// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// The topics of one machine on the broker, all built from ids that are safe
// in a topic: a node name with "/", "+", "#", blanks or other characters
// never reaches another machine's subtree or a wildcard.
//
//   quellwatt/<node>/availability                   "online" / "offline" (the last will)
//   quellwatt/<node>/<object>/state                 an entity's state, retained
//   quellwatt/<node>/<object>/set                   an entity's commands (buttons: "PRESS")
//   quellwatt/<node>/screenshot/image               the screenshot's picture (JPEG)
//   <prefix>/<component>/<node>/<object>/config     Home Assistant's discovery, retained

// `text` as an id: letters, digits, "_" and "-" kept, every other character
// (blanks, "/", "+", "#", non-ASCII) a "_", at most 64 characters; empty
// text gives `fallback`.
QString sanitizedId(const QString& text, const QString& fallback);

// The discovery prefix as a topic's first levels: its levels kept, each
// level an id as sanitizedId makes it, empty levels dropped; no prefix at
// all gives "homeassistant".
QString sanitizedPrefix(const QString& prefix);

// The longest command payload read; longer ones are ignored unread.
inline constexpr int kMaxCommandPayload = 256;

class MqttTopics {
public:
    // `node` as the settings hold it (mqtt_node; empty: `hostName`), the
    // discovery `prefix` (mqtt_prefix; empty: "homeassistant").
    MqttTopics(const QString& node, const QString& prefix, const QString& hostName);

    const QString& node() const { return m_node; }     // the sanitised node id
    const QString& nodeName() const { return m_name; } // as the user wrote it, for the device's name
    QString base() const;                              // quellwatt/<node>
    QString availability() const;
    QString state(const QString& object) const;
    QString command(const QString& object) const;
    QString image(const QString& object) const;
    QString config(const QString& component, const QString& object) const;

private:
    QString m_node;
    QString m_name;
    QString m_prefix;
};

inline constexpr char kOnline[] = "online";
inline constexpr char kOffline[] = "offline";
inline constexpr char kPress[] = "PRESS";

// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/mqtttopics.h"

#include <QStringList>

namespace {

constexpr int kMaxIdLength = 64;
const QString kDefaultPrefix = QStringLiteral("homeassistant");
const QString kTopicRoot = QStringLiteral("quellwatt");

bool idCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

} // namespace

QString sanitizedId(const QString& text, const QString& fallback) {
    QString id;
    for (QChar c : text) {
        if (id.size() == kMaxIdLength)
            break;
        // A surrogate pair is one character: one "_".
        if (c.isLowSurrogate())
            continue;
        id.append(idCharacter(c) ? c : QChar(u'_'));
    }
    return id.isEmpty() ? fallback : id;
}

QString sanitizedPrefix(const QString& prefix) {
    QStringList levels;
    for (const QString& level : prefix.split(u'/', Qt::SkipEmptyParts)) {
        const QString id = sanitizedId(level.trimmed(), QString());
        if (!id.isEmpty())
            levels.append(id);
    }
    return levels.isEmpty() ? kDefaultPrefix : levels.join(u'/');
}

MqttTopics::MqttTopics(const QString& node, const QString& prefix, const QString& hostName)
    : m_name(node.trimmed().isEmpty() ? hostName : node.trimmed()), m_prefix(sanitizedPrefix(prefix)) {
    m_node = sanitizedId(m_name, QStringLiteral("quellwatt"));
    if (m_name.isEmpty())
        m_name = m_node;
}

QString MqttTopics::base() const {
    return kTopicRoot + u'/' + m_node;
}

QString MqttTopics::availability() const {
    return base() + QStringLiteral("/availability");
}

QString MqttTopics::state(const QString& object) const {
    return base() + u'/' + object + QStringLiteral("/state");
}

QString MqttTopics::command(const QString& object) const {
    return base() + u'/' + object + QStringLiteral("/set");
}

QString MqttTopics::image(const QString& object) const {
    return base() + u'/' + object + QStringLiteral("/image");
}

QString MqttTopics::config(const QString& component, const QString& object) const {
    return m_prefix + u'/' + component + u'/' + m_node + u'/' + object + QStringLiteral("/config");
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mqtt/mqttconnection.h"

#include <QObject>
#include <QString>
#include <QTimer>

// The configuration's "Test": one connection with the options given (no
// last will, the client id's own "-test"), told once, connected (and closed
// again at once) or why not.
class MqttProbe : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 15 * 1000;

    explicit MqttProbe(MqttConnection::ClientFactory factory = platform::makeMqttClient, QObject* parent = nullptr);

    void start(platform::MqttOptions options);
    bool running() const { return m_running; }

signals:
    void finished(bool connected, const QString& text);

private:
    void finish(bool connected, const QString& text);

    MqttConnection m_connection;
    QTimer m_timeout;
    QString m_broker;
    bool m_running = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/mqttprobe.h"

MqttProbe::MqttProbe(MqttConnection::ClientFactory factory, QObject* parent)
    : QObject(parent), m_connection(std::move(factory)) {
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this,
            [this] { finish(false, tr("%1 did not answer within %2 s.").arg(m_broker).arg(kTimeoutMs / 1000)); });
    connect(&m_connection, &MqttConnection::stateChanged, this, [this] {
        if (!m_running)
            return;
        switch (m_connection.state()) {
        case MqttConnection::State::Connected:
            finish(true, tr("Connected to %1: the broker accepted this machine.").arg(m_broker));
            break;
        case MqttConnection::State::Waiting:
            finish(false, tr("Could not connect to %1: %2").arg(m_broker, m_connection.error()));
            break;
        case MqttConnection::State::Unavailable:
            finish(false, tr("MQTT cannot be used: %1").arg(m_connection.error()));
            break;
        case MqttConnection::State::Off:
        case MqttConnection::State::Connecting:
            break;
        }
    });
}

void MqttProbe::start(platform::MqttOptions options) {
    options.willTopic.clear();
    options.willPayload.clear();
    options.clientId += "-test";
    m_broker = QString::fromStdString(options.host) + u':' + QString::number(options.port);
    m_running = true;
    m_timeout.start(kTimeoutMs);
    m_connection.start(options);
}

void MqttProbe::finish(bool connected, const QString& text) {
    m_running = false;
    m_timeout.stop();
    // Not from inside the library's call that told us: the connection
    // closes once that call has returned.
    QMetaObject::invokeMethod(&m_connection, &MqttConnection::stop, Qt::QueuedConnection);
    emit finished(connected, text);
}

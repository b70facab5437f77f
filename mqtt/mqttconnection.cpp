// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/mqttconnection.h"

#include "core/logcategories.h"
#include "platform/wallclocktimer.h"

#include <QSocketNotifier>

#include <algorithm>

namespace {

// A broker that took the TCP connection but never answers it is left after this.
constexpr int kConnectTimeoutMs = 30 * 1000;

} // namespace

MqttConnection::MqttConnection(ClientFactory factory, QObject* parent)
    : QObject(parent), m_factory(std::move(factory)) {
    m_timer.setSingleShot(true);
    // A ping late by a second costs nothing; the program's other timers
    // may take it along on their wake-up.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MqttConnection::onTimer);
    m_lookupPoll.setSingleShot(true);
    connect(&m_lookupPoll, &QTimer::timeout, this, &MqttConnection::lookupPolled);
}

MqttConnection::~MqttConnection() {
    stop();
}

void MqttConnection::start(const platform::MqttOptions& options) {
    stop();
    m_options = options;
    m_retryMs = kFirstRetryMs;
    tryConnect();
}

void MqttConnection::stop() {
    m_timer.stop();
    m_lookupPoll.stop();
    m_lookup.reset();
    if (m_client && (m_state == State::Connected || m_state == State::Connecting)) {
        // The goodbye goes out at once; the socket is closed after it.
        m_client->disconnect();
    }
    m_client.reset();
    watch(-1);
    m_error.clear();
    setState(State::Off);
}

void MqttConnection::reconnect() {
    if (m_state == State::Off || m_state == State::Unavailable)
        return;
    qCDebug(lcMqtt, "connecting anew after a sleep");
    const platform::MqttOptions options = m_options;
    start(options);
}

bool MqttConnection::sleptSinceLastLook() {
    const std::int64_t asleep = platform::timeAsleepMs();
    const bool slept = asleep - m_asleepMs >= kSleptMs;
    m_asleepMs = asleep;
    return slept;
}

void MqttConnection::tryConnect() {
    if (!m_client) {
        std::string error;
        platform::MqttClient::Callbacks callbacks;
        callbacks.connected = [this](int code, const std::string& why) { onConnected(code, why); };
        callbacks.disconnected = [this](const std::string& why) { onDisconnected(why); };
        callbacks.message = [this](const std::string& topic, const std::string& payload, bool retained) {
            emit message(QString::fromStdString(topic), QByteArray::fromStdString(payload), retained);
        };
        m_client = m_factory(std::move(callbacks), error);
        if (!m_client) {
            m_error = QString::fromStdString(error);
            qCDebug(lcMqtt, "no MQTT client: %s", error.c_str());
            setState(State::Unavailable);
            return;
        }
    }
    watch(-1);
    m_lost = false;
    m_error.clear();
    m_asleepMs = platform::timeAsleepMs();
    setState(State::Connecting);
    m_timer.start(kConnectTimeoutMs);
    if (platform::isNumericAddress(m_options.host)) {
        connectTo(m_options.host);
        return;
    }
    m_lookup = platform::lookUpName(m_options.host);
    m_lookupPollMs = 5;
    lookupPolled();
}

void MqttConnection::lookupPolled() {
    std::string address, error;
    if (!m_lookup)
        return;
    if (!m_lookup->done(address, error)) {
        m_lookupPoll.start(m_lookupPollMs);
        m_lookupPollMs = std::min(m_lookupPollMs * 2, kLookupPollMs);
        return;
    }
    m_lookup.reset();
    if (address.empty()) {
        qCDebug(lcMqtt, "%s not found: %s", m_options.host.c_str(), error.c_str());
        waitToRetry(QString::fromStdString(error));
        return;
    }
    // TLS checks the certificate against the name, which the library looks
    // up again (the resolver has just answered it); plain MQTT takes the
    // address.
    connectTo(m_options.tls ? m_options.host : address);
}

void MqttConnection::connectTo(const std::string& host) {
    platform::MqttOptions options = m_options;
    options.host = host;
    std::string error;
    ++m_depth;
    const bool begun = m_client->connect(options, error);
    --m_depth;
    if (!begun) {
        qCDebug(lcMqtt, "connecting to %s:%d failed: %s", host.c_str(), m_options.port, error.c_str());
        waitToRetry(QString::fromStdString(error));
        return;
    }
    m_lastIn.start();
    m_lastOut.start();
    afterIo();
}

void MqttConnection::onConnected(int code, const std::string& why) {
    if (code != 0) {
        // The library ends the connection after this (onDisconnected).
        m_error = QString::fromStdString(why);
        qCDebug(lcMqtt, "the broker refused the connection: %s", why.c_str());
        return;
    }
    m_connectedFor.start();
    m_error.clear();
    setState(State::Connected);
    emit connected();
}

void MqttConnection::onDisconnected(const std::string& why) {
    m_lost = true;
    if (m_error.isEmpty())
        m_error = why.empty() ? tr("The broker closed the connection.") : QString::fromStdString(why);
    qCDebug(lcMqtt, "disconnected: %s", qPrintable(m_error));
}

void MqttConnection::onTimer() {
    switch (m_state) {
    case State::Waiting:
        tryConnect();
        return;
    case State::Connected:
        if (sleptSinceLastLook()) {
            reconnect();
            return;
        }
        ++m_depth;
        m_client->keepalive();
        --m_depth;
        // The library counts its ping as a packet each way.
        m_lastIn.start();
        m_lastOut.start();
        afterIo();
        return;
    case State::Connecting:
        m_lookupPoll.stop();
        m_lookup.reset();
        watch(-1);
        waitToRetry(tr("The broker did not answer."));
        return;
    case State::Off:
    case State::Unavailable:
        return;
    }
}

// Re-arms the notifiers and the timer after the client was called; a
// connection that ended in that call waits for its next try.
void MqttConnection::afterIo() {
    if (m_depth > 0 || !m_client || m_state == State::Off || m_state == State::Waiting)
        return;
    const int fd = m_client->socket();
    if (m_lost || fd < 0) {
        m_lost = false;
        watch(-1);
        QString why = m_error;
        if (why.isEmpty())
            why = QString::fromStdString(m_client->lastError());
        if (why.isEmpty())
            why = tr("The connection was lost.");
        qCDebug(lcMqtt, "the connection ended: %s", qPrintable(why));
        waitToRetry(why);
        return;
    }
    if (fd != m_fd)
        watch(fd);
    m_write->setEnabled(m_client->wantsWrite());
    if (m_state == State::Connected) {
        const qint64 idle = std::max(m_lastIn.elapsed(), m_lastOut.elapsed());
        // A second past the interval: the library counts whole seconds.
        const qint64 due = (kKeepaliveSeconds + 1) * 1000LL - idle;
        m_timer.start(static_cast<int>(std::max<qint64>(due, 0)));
    }
}

void MqttConnection::watch(int fd) {
    delete m_read;
    delete m_write;
    m_read = m_write = nullptr;
    m_fd = fd;
    if (fd < 0)
        return;
    m_read = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    m_write = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    m_write->setEnabled(false);
    connect(m_read, &QSocketNotifier::activated, this, [this] {
        if (sleptSinceLastLook()) {
            // Not read: the new connection begins from the event loop,
            // outside this notifier's signal.
            m_read->setEnabled(false);
            m_write->setEnabled(false);
            QMetaObject::invokeMethod(this, &MqttConnection::reconnect, Qt::QueuedConnection);
            return;
        }
        m_lastIn.start();
        ++m_depth;
        m_client->readable();
        --m_depth;
        afterIo();
    });
    connect(m_write, &QSocketNotifier::activated, this, [this] {
        m_lastOut.start();
        ++m_depth;
        m_client->writable();
        --m_depth;
        afterIo();
    });
}

void MqttConnection::waitToRetry(const QString& why) {
    if (m_state == State::Connected && m_connectedFor.elapsed() >= kSteadyMs)
        m_retryMs = kFirstRetryMs;
    m_error = why;
    setState(State::Waiting);
    m_timer.start(m_retryMs);
    m_retryMs = std::min(m_retryMs * 2, kLastRetryMs);
}

bool MqttConnection::publish(const QString& topic, const QByteArray& payload, bool retain, int qos) {
    if (m_state != State::Connected)
        return false;
    const bool queued = m_client->publish(topic.toStdString(), payload.toStdString(), retain, qos);
    m_lastOut.start();
    afterIo();
    return queued;
}

bool MqttConnection::subscribe(const QString& topic) {
    if (m_state != State::Connected)
        return false;
    const bool queued = m_client->subscribe(topic.toStdString());
    m_lastOut.start();
    afterIo();
    return queued;
}

void MqttConnection::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

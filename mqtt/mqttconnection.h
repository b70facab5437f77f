// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/mqtt.h"
#include "platform/namelookup.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

// One connection to an MQTT broker on the program's event loop: the
// client's socket under a QSocketNotifier (read always, write only while
// the client has bytes to send), one single-shot timer that is the
// keepalive while connected (the ping goes out when nothing was sent or
// received for the keepalive interval, so an idle connection wakes the
// program once per interval, plus the ping's answer) and the back-off
// while it is not: a lost or refused connection is tried again after 1 s,
// then 2, 4 ... up to 5 minutes, and after 1 s again once a connection has
// stayed up for kSteadyMs (a broker that takes each connection and drops
// it at once, as it drops the older of two clients with the same id, is
// tried ever more rarely, not every second for ever). A
// broker's name is looked up first while the program goes on (a name server
// that does not answer holds up nothing), polled after 5 ms, then at
// doubling intervals up to kLookupPollMs. A connection that lived across
// a sleep of the machine is not read again: what the broker sent it while
// the machine slept (a press meant for a machine that was asleep) is
// dropped with it, and a new one is begun.
class MqttConnection : public QObject {
    Q_OBJECT
public:
    enum class State {
        Off,        // not started
        Connecting, // the TCP connection, the TLS handshake or the broker's answer pending
        Connected,
        Waiting,     // to try again after a failure (error() says which)
        Unavailable, // no MQTT library on this system
    };
    using ClientFactory =
        std::function<std::unique_ptr<platform::MqttClient>(platform::MqttClient::Callbacks, std::string& error)>;

    static constexpr int kKeepaliveSeconds = 120;
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLastRetryMs = 5 * 60 * 1000;
    static constexpr int kSteadyMs = 60 * 1000;
    static constexpr int kLookupPollMs = 250;
    // Time asleep that makes a connection one from before the sleep.
    static constexpr int kSleptMs = 1000;

    explicit MqttConnection(ClientFactory factory = platform::makeMqttClient, QObject* parent = nullptr);
    ~MqttConnection() override;

    // Connects (again, after a stop()) with these options; a connection that
    // was up is closed first, saying goodbye.
    void start(const platform::MqttOptions& options);
    // Says goodbye (the broker drops the last will) and stays off.
    void stop();
    // Drops the connection without reading what it still holds, saying
    // goodbye, and connects anew with the same options (after a sleep); a
    // connection that is off stays off.
    void reconnect();

    State state() const { return m_state; }
    // Why the last try failed (the broker's refusal, the socket's error);
    // empty while connected.
    QString error() const { return m_error; }
    // Milliseconds until the next try while Waiting.
    int retryMs() const { return m_state == State::Waiting ? m_timer.remainingTime() : 0; }

    bool publish(const QString& topic, const QByteArray& payload, bool retain, int qos = 0);
    bool subscribe(const QString& topic);

signals:
    void stateChanged();
    // The broker accepted the connection: subscribe and publish now.
    void connected();
    void message(const QString& topic, const QByteArray& payload, bool retained);

private:
    void tryConnect();
    void lookupPolled();
    // Connects to `host`: the broker's name, or its address looked up.
    void connectTo(const std::string& host);
    void onConnected(int code, const std::string& why);
    void onDisconnected(const std::string& why);
    void onTimer();
    void afterIo();
    void watch(int fd);
    void waitToRetry(const QString& why);
    void setState(State state);
    // Whether the machine slept since the last look (or since the try began).
    bool sleptSinceLastLook();

    ClientFactory m_factory;
    std::unique_ptr<platform::MqttClient> m_client;
    platform::MqttOptions m_options;
    State m_state = State::Off;
    QString m_error;
    int m_fd = -1;
    QSocketNotifier* m_read = nullptr;
    QSocketNotifier* m_write = nullptr;
    QTimer m_timer;
    std::unique_ptr<platform::NameLookup> m_lookup;
    QTimer m_lookupPoll;
    int m_lookupPollMs = 0;
    int m_retryMs = kFirstRetryMs;
    // When a packet was last read and written: the keepalive is due one
    // interval after the older of the two (as the library counts it).
    QElapsedTimer m_lastIn, m_lastOut;
    QElapsedTimer m_connectedFor; // since the broker accepted the connection
    std::int64_t m_asleepMs = 0;  // platform::timeAsleepMs() at the last look
    bool m_lost = false;          // the client reported the end of its connection during a call
    int m_depth = 0;              // inside a call of the client, whose callbacks may publish
};

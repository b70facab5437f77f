// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Where and as whom an MQTT client connects, and the message the broker
// publishes for it when the connection ends without a goodbye (the last
// will: a crash, a kill, a cut cable).
struct MqttOptions {
    std::string host;
    int port = 1883;
    bool tls = false;   // TLS, the server checked against the system's CA store or caFile
    std::string caFile; // with tls: the CA certificates (PEM) to check it against; empty: the store
    std::string user;   // empty: no user name and no password are sent
    std::string password;
    std::string clientId;
    int keepaliveSeconds = 120;
    std::string willTopic; // empty: no last will
    std::string willPayload;
    // A message's payload is handed on cut to one byte more than this, so a
    // huge one is not copied again on its way (0: whole).
    std::size_t maxPayload = 0;

    bool operator==(const MqttOptions&) const = default;
};

// An MQTT 3.1.1 client without threads of its own, driven from the
// caller's event loop: the caller watches socket() for reading (and for
// writing while wantsWrite()), calls readable() / writable() when it is
// ready and keepalive() when the keepalive interval has passed without a
// packet. The callbacks run inside those calls and inside connect().
class MqttClient {
public:
    struct Callbacks {
        // The broker's answer to the connection: 0 accepted, else its
        // refusal's code, with the text that says why.
        std::function<void(int code, const std::string& why)> connected;
        // The connection ended (asked for, lost or refused); `why` is empty
        // for one asked for with disconnect().
        std::function<void(const std::string& why)> disconnected;
        // `retained`: a message the broker kept, sent as we subscribed, not
        // one published now.
        std::function<void(const std::string& topic, const std::string& payload, bool retained)> message;
    };
    virtual ~MqttClient() = default;

    // Starts connecting: the name is looked up and the TCP connection begun
    // without waiting for it. False, with the reason in `error`, when it
    // could not even be begun (no such host, no TLS with these options).
    virtual bool connect(const MqttOptions& options, std::string& error) = 0;
    // Says goodbye (the broker drops the last will) and closes the socket.
    virtual void disconnect() = 0;
    // Queued at QoS 0 or 1 and written as far as the socket takes it; false
    // when not connected or the topic is not one to publish to.
    virtual bool publish(const std::string& topic, const std::string& payload, bool retain, int qos = 0) = 0;
    // One topic exactly as given, at QoS 0.
    virtual bool subscribe(const std::string& topic) = 0;

    // The library's last error message (a TLS handshake's refusal, say),
    // for a connection that ended without a reason of its own.
    virtual std::string lastError() const = 0;

    // The socket to watch; -1 while there is none.
    virtual int socket() const = 0;
    virtual bool wantsWrite() const = 0;
    virtual void readable() = 0;
    virtual void writable() = 0;
    // Sends the keepalive's ping when it is due; ends a connection whose
    // last ping got no answer.
    virtual void keepalive() = 0;
};

// The client on libmosquitto, loaded at the first call (so a program that
// never connects does not load it, nor the TLS libraries it brings); null,
// with the loader's message in `error`, when it is not installed.
std::unique_ptr<MqttClient> makeMqttClient(MqttClient::Callbacks callbacks, std::string& error);

} // namespace platform

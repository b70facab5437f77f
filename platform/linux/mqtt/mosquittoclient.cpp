// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/mqtt.h"

#include <dlfcn.h>
#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

// libmosquitto's client API (https://mosquitto.org/api/files/mosquitto-h.html)
// without its own thread: the caller's event loop calls mosquitto_loop_read,
// mosquitto_loop_write and mosquitto_loop_misc when the socket or the
// keepalive asks for them, as mosquitto_loop does after its select().
// The library is loaded by name at the first client (libmosquitto.so.1 and,
// through it, libssl and libcrypto), so a tray program without a broker
// loads none of them.

namespace platform {

namespace {

struct Mosquitto {
    decltype(&mosquitto_lib_init) lib_init;
    decltype(&mosquitto_new) create;
    decltype(&mosquitto_destroy) destroy;
    decltype(&mosquitto_username_pw_set) username_pw_set;
    decltype(&mosquitto_will_set) will_set;
    decltype(&mosquitto_int_option) int_option;
    decltype(&mosquitto_connect_async) connect_async;
    decltype(&mosquitto_disconnect) disconnect;
    decltype(&mosquitto_publish) publish;
    decltype(&mosquitto_subscribe) subscribe;
    decltype(&mosquitto_loop_read) loop_read;
    decltype(&mosquitto_loop_write) loop_write;
    decltype(&mosquitto_loop_misc) loop_misc;
    decltype(&mosquitto_socket) socket;
    decltype(&mosquitto_want_write) want_write;
    decltype(&mosquitto_connect_callback_set) connect_callback_set;
    decltype(&mosquitto_disconnect_callback_set) disconnect_callback_set;
    decltype(&mosquitto_message_callback_set) message_callback_set;
    decltype(&mosquitto_log_callback_set) log_callback_set;
    decltype(&mosquitto_strerror) strerror;
    decltype(&mosquitto_connack_string) connack_string;
    decltype(&mosquitto_pub_topic_check2) pub_topic_check2;
    decltype(&mosquitto_tls_set) tls_set;
    decltype(&mosquitto_ssl_get) ssl_get;
    // From libssl and libcrypto, loaded with the library; null where they
    // are not found, when a refused certificate is told without its reason.
    long (*ssl_get_verify_result)(const void* ssl) = nullptr;
    const char* (*verify_error_string)(long result) = nullptr;
};

// The library's functions, loaded once; null with `error` set when it is
// not there.
const Mosquitto* library(std::string& error) {
    static Mosquitto functions;
    static std::string loadError;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] {
        void* handle = dlopen("libmosquitto.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            loadError = why ? why : "libmosquitto.so.1 could not be loaded";
            return;
        }
        bool complete = true;
        const auto find = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
            if (!slot) {
                complete = false;
                loadError = std::string("libmosquitto.so.1 has no ") + name;
            }
        };
        Mosquitto& m = functions;
        find(m.lib_init, "mosquitto_lib_init");
        find(m.create, "mosquitto_new");
        find(m.destroy, "mosquitto_destroy");
        find(m.username_pw_set, "mosquitto_username_pw_set");
        find(m.will_set, "mosquitto_will_set");
        find(m.int_option, "mosquitto_int_option");
        find(m.connect_async, "mosquitto_connect_async");
        find(m.disconnect, "mosquitto_disconnect");
        find(m.publish, "mosquitto_publish");
        find(m.subscribe, "mosquitto_subscribe");
        find(m.loop_read, "mosquitto_loop_read");
        find(m.loop_write, "mosquitto_loop_write");
        find(m.loop_misc, "mosquitto_loop_misc");
        find(m.socket, "mosquitto_socket");
        find(m.want_write, "mosquitto_want_write");
        find(m.connect_callback_set, "mosquitto_connect_callback_set");
        find(m.disconnect_callback_set, "mosquitto_disconnect_callback_set");
        find(m.message_callback_set, "mosquitto_message_callback_set");
        find(m.log_callback_set, "mosquitto_log_callback_set");
        find(m.strerror, "mosquitto_strerror");
        find(m.connack_string, "mosquitto_connack_string");
        find(m.pub_topic_check2, "mosquitto_pub_topic_check2");
        find(m.tls_set, "mosquitto_tls_set");
        find(m.ssl_get, "mosquitto_ssl_get");
        if (!complete)
            return;
        // https://docs.openssl.org/3.0/man3/SSL_get_verify_result/
        m.ssl_get_verify_result = reinterpret_cast<long (*)(const void*)>(dlsym(handle, "SSL_get_verify_result"));
        m.verify_error_string = reinterpret_cast<const char* (*)(long)>(dlsym(handle, "X509_verify_cert_error_string"));
        m.lib_init();
        loaded = true;
    });
    if (!loaded) {
        error = loadError;
        return nullptr;
    }
    return &functions;
}

class MosquittoClient : public MqttClient {
public:
    MosquittoClient(const Mosquitto& m, Callbacks callbacks) : m(m), m_callbacks(std::move(callbacks)) {}
    ~MosquittoClient() override {
        if (m_mosq)
            m.destroy(m_mosq);
    }

    bool connect(const MqttOptions& options, std::string& error) override {
        if (m_mosq)
            m.destroy(m_mosq);
        // A clean session: the commands that came while we were away are
        // not wanted later (a "shutdown" pressed an hour ago).
        m_mosq = m.create(options.clientId.empty() ? nullptr : options.clientId.c_str(), true, this);
        if (!m_mosq) {
            error = std::strerror(errno);
            return false;
        }
        m.connect_callback_set(m_mosq, &MosquittoClient::onConnect);
        m.disconnect_callback_set(m_mosq, &MosquittoClient::onDisconnect);
        m.message_callback_set(m_mosq, &MosquittoClient::onMessage);
        m.log_callback_set(m_mosq, &MosquittoClient::onLog);
        m_maxPayload = options.maxPayload;
        m_lastError.clear();
        m.int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        int rc = MOSQ_ERR_SUCCESS;
        if (!options.user.empty())
            rc = m.username_pw_set(m_mosq, options.user.c_str(), options.password.c_str());
        if (rc == MOSQ_ERR_SUCCESS && !options.willTopic.empty())
            rc = m.will_set(m_mosq, options.willTopic.c_str(), static_cast<int>(options.willPayload.size()),
                            options.willPayload.data(), 1, true);
        // The server's certificate is checked against the system's CA store
        // or the CA file given, and its name against the host name given.
        m_checkedAgainst = options.caFile.empty() ? "the system's CA store" : "the CA file " + options.caFile;
        m_host = options.host;
        m_nameRefused = false;
        if (rc == MOSQ_ERR_SUCCESS && options.tls && options.caFile.empty())
            rc = m.int_option(m_mosq, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        if (rc == MOSQ_ERR_SUCCESS && options.tls && !options.caFile.empty()) {
            // The library only says "Invalid function arguments" for a file
            // it cannot open.
            if (std::FILE* file = std::fopen(options.caFile.c_str(), "r")) {
                std::fclose(file);
            } else {
                error = "the CA file " + options.caFile + " cannot be read: " + std::strerror(errno);
                return false;
            }
            rc = m.tls_set(m_mosq, options.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
        }
        if (rc == MOSQ_ERR_SUCCESS)
            rc = m.connect_async(m_mosq, options.host.c_str(), options.port, options.keepaliveSeconds);
        if (rc != MOSQ_ERR_SUCCESS) {
            // A CA file without a certificate in it fails here, with
            // OpenSSL's reason as the library's last line.
            if (rc == MOSQ_ERR_TLS && !options.caFile.empty())
                error = "the CA file " + options.caFile + " could not be loaded: " + m_lastError;
            else if (rc == MOSQ_ERR_TLS && !m_lastError.empty())
                error = m_lastError;
            else
                error = rc == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno)) : std::string(m.strerror(rc));
            return false;
        }
        return true;
    }

    void disconnect() override {
        if (m_mosq)
            m.disconnect(m_mosq);
    }

    bool publish(const std::string& topic, const std::string& payload, bool retain, int qos) override {
        if (!m_mosq || m.pub_topic_check2(topic.data(), topic.size()) != MOSQ_ERR_SUCCESS)
            return false;
        return m.publish(m_mosq, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), qos,
                         retain) == MOSQ_ERR_SUCCESS;
    }

    bool subscribe(const std::string& topic) override {
        return m_mosq && m.subscribe(m_mosq, nullptr, topic.c_str(), 0) == MOSQ_ERR_SUCCESS;
    }

    std::string lastError() const override { return m_lastError; }
    int socket() const override { return m_mosq ? m.socket(m_mosq) : -1; }
    bool wantsWrite() const override { return m_mosq && m.want_write(m_mosq); }
    void readable() override {
        if (m_mosq)
            m.loop_read(m_mosq, 1);
    }
    void writable() override {
        if (m_mosq)
            m.loop_write(m_mosq, 1);
    }
    void keepalive() override {
        if (m_mosq)
            m.loop_misc(m_mosq);
    }

private:
    static void onConnect(struct mosquitto*, void* self, int code) {
        auto* client = static_cast<MosquittoClient*>(self);
        if (client->m_callbacks.connected)
            client->m_callbacks.connected(code, code == 0 ? std::string() : client->m.connack_string(code));
    }
    static void onDisconnect(struct mosquitto*, void* self, int rc) {
        auto* client = static_cast<MosquittoClient*>(self);
        std::string why;
        if (rc != MOSQ_ERR_SUCCESS)
            why = rc == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno)) : std::string(client->m.strerror(rc));
        if (client->m_callbacks.disconnected)
            client->m_callbacks.disconnected(why);
    }
    // Only the errors are kept: the debug lines name topics and packets,
    // never the password, but are of no use to the user. A handshake that
    // refused the broker's certificate is told with OpenSSL's reason (the
    // connection is still there as the library logs it) and what it was
    // checked against.
    static void onLog(struct mosquitto* mosq, void* self, int level, const char* text) {
        if (!(level & MOSQ_LOG_ERR) || !text)
            return;
        auto* client = static_cast<MosquittoClient*>(self);
        client->m_lastError = text;
        // The library checks the certificate's name itself and says so in
        // a line of its own; OpenSSL's reason after it is "unspecified".
        if (std::strstr(text, "host name verification failed"))
            client->m_nameRefused = true;
        const Mosquitto& m = client->m;
        if (!m.ssl_get_verify_result || !m.verify_error_string)
            return;
        const void* ssl = m.ssl_get(mosq);
        const long result = ssl ? m.ssl_get_verify_result(ssl) : 0; // 0: X509_V_OK
        if (result != 0) {
            const char* reason = m.verify_error_string(result);
            client->m_lastError = std::string("certificate verify failed: ") +
                                  (client->m_nameRefused ? "the certificate is not for " + client->m_host
                                                         : std::string(reason ? reason : "?")) +
                                  " (checked against " + client->m_checkedAgainst + ")";
        }
    }
    static void onMessage(struct mosquitto*, void* self, const struct mosquitto_message* message) {
        auto* client = static_cast<MosquittoClient*>(self);
        if (!client->m_callbacks.message || !message->topic)
            return;
        const char* bytes = static_cast<const char*>(message->payload);
        std::size_t length = bytes ? static_cast<std::size_t>(message->payloadlen) : 0;
        if (client->m_maxPayload != 0)
            length = std::min(length, client->m_maxPayload + 1);
        client->m_callbacks.message(message->topic, std::string(bytes ? bytes : "", length), message->retain);
    }

    const Mosquitto& m;
    Callbacks m_callbacks;
    struct mosquitto* m_mosq = nullptr;
    std::string m_lastError;
    std::string m_checkedAgainst; // where the broker's certificate is checked, for its refusal
    std::string m_host;           // the name the certificate must give
    bool m_nameRefused = false;   // the library found the certificate is not for m_host
    std::size_t m_maxPayload = 0;
};

} // namespace

std::unique_ptr<MqttClient> makeMqttClient(MqttClient::Callbacks callbacks, std::string& error) {
    const Mosquitto* m = library(error);
    if (!m)
        return nullptr;
    return std::make_unique<MosquittoClient>(*m, std::move(callbacks));
}

} // namespace platform

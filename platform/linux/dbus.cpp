#include "platform/linux/dbusconnection.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <string>
#include <systemd/sd-bus.h>

namespace platform {

std::unique_ptr<DBusConnection> DBusConnection::openSystem() {
    return std::unique_ptr<DBusConnection>(new DBusConnection(Kind::System));
}

std::unique_ptr<DBusConnection> DBusConnection::openSession() {
    return std::unique_ptr<DBusConnection>(new DBusConnection(Kind::Session));
}

void DBusConnectionDeleter::operator()(DBusConnection* connection) const {
    delete connection;
}

DBusConnectionHandle openSystemBus() {
    return DBusConnectionHandle(DBusConnection::openSystem().release());
}

DBusConnectionHandle openSessionBus() {
    return DBusConnectionHandle(DBusConnection::openSession().release());
}

int busPollDescriptor(DBusConnection& connection) {
    return connection.pollDescriptor();
}

void processBusPending(DBusConnection& connection) {
    connection.processPending();
}

BusWait nextBusWait(DBusConnection& connection) {
    return connection.nextWait();
}

void setBusAfterCall(DBusConnection& connection, std::function<void()> hook) {
    connection.setAfterCall(std::move(hook));
}

void setBusRetryDelays(DBusConnection& connection, int firstMs, int lastMs) {
    connection.setRetryDelays(firstMs, lastMs);
}

namespace {

// Tries at reconnecting that fail before the user is told.
constexpr int kTriesBeforeNotice = 5;

std::uint64_t nowUs() {
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000000u + std::uint64_t(now.tv_nsec) / 1000u;
}

} // namespace

DBusConnection::~DBusConnection() {
    // Sends what is still queued, so a verb's request is out before the process ends.
    if (m_bus)
        sd_bus_flush_close_unref(m_bus);
}

bool DBusConnection::isOpen() const {
    return m_bus && sd_bus_is_open(m_bus) > 0;
}

sd_bus* DBusConnection::get() {
    if (isOpen())
        return m_bus;
    if (m_bus) {
        // The bus went away (its daemon ended): the first try is at once.
        // Slots others still hold keep the old connection's object until
        // they let go of them.
        m_bus = sd_bus_close_unref(m_bus);
        m_failures = 0;
        m_nextTryUs = 0;
    }
    const std::uint64_t now = nowUs();
    if (now < m_nextTryUs)
        return nullptr;
    sd_bus* bus = nullptr;
    if ((m_kind == Kind::System ? sd_bus_open_system(&bus) : sd_bus_open_user(&bus)) < 0) {
        const int shift = m_failures < 16 ? m_failures : 16;
        const std::uint64_t delayMs = std::min<std::uint64_t>(std::uint64_t(m_firstRetryMs) << shift, m_lastRetryMs);
        ++m_failures;
        m_nextTryUs = now + delayMs * 1000u;
        return nullptr;
    }
    m_bus = bus;
    m_reconnected = m_everConnected;
    m_everConnected = true;
    m_failures = 0;
    return m_bus;
}

void DBusConnection::setRetryDelays(int firstMs, int lastMs) {
    m_firstRetryMs = firstMs;
    m_lastRetryMs = lastMs;
}

void DBusConnection::addReconnectListener(const void* owner, std::function<void()> listener) {
    m_reconnectListeners.emplace_back(owner, std::move(listener));
}

void DBusConnection::removeReconnectListeners(const void* owner) {
    std::erase_if(m_reconnectListeners, [owner](const auto& entry) { return entry.first == owner; });
}

int DBusConnection::pollDescriptor() {
    sd_bus* bus = get();
    return bus ? sd_bus_get_fd(bus) : -1;
}

void DBusConnection::processPending() {
    sd_bus* bus = get();
    if (!bus)
        return;
    if (m_reconnected) {
        m_reconnected = false;
        // By index, on a copy: a listener may add or remove others.
        for (std::size_t i = 0; i < m_reconnectListeners.size(); ++i) {
            const std::function<void()> listener = m_reconnectListeners[i].second;
            listener();
        }
    }
    while (sd_bus_process(bus, nullptr) > 0) {
    }
}

BusWait DBusConnection::nextWait() {
    BusWait wait;
    sd_bus* bus = get();
    const int events = bus ? sd_bus_get_events(bus) : -1;
    if (events < 0) { // disconnected
        if (m_everConnected) {
            const std::uint64_t now = nowUs();
            const std::uint64_t waitMs = m_nextTryUs > now ? (m_nextTryUs - now + 999) / 1000 : 0;
            wait.retryMs = static_cast<int>(waitMs > INT_MAX ? INT_MAX : waitMs);
            wait.unreachable = !bus && m_failures >= kTriesBeforeNotice;
        }
        return wait;
    }
    wait.connected = true;
    wait.writable = events & POLLOUT;
    uint64_t until = 0;
    if (sd_bus_get_timeout(bus, &until) < 0 || until == UINT64_MAX)
        return wait;
    // sd_bus_get_timeout() gives an absolute CLOCK_MONOTONIC time in µs.
    const uint64_t now = nowUs();
    const uint64_t waitMs = until > now ? (until - now + 999) / 1000 : 0;
    wait.timeoutMs = static_cast<int>(waitMs > INT_MAX ? INT_MAX : waitMs);
    return wait;
}

namespace {

bool isAbsence(const sd_bus_error& error, int r) {
    static const char* const names[] = {
        SD_BUS_ERROR_SERVICE_UNKNOWN, SD_BUS_ERROR_NAME_HAS_NO_OWNER, SD_BUS_ERROR_NO_SERVER,
        SD_BUS_ERROR_DISCONNECTED,
    };
    if (!error.name)
        return r == -ECONNREFUSED || r == -ENOENT || r == -ECONNRESET || r == -ENOTCONN;
    for (const char* name : names)
        if (std::strcmp(error.name, name) == 0)
            return true;
    return false;
}

} // namespace

void BusMessageUnref::operator()(sd_bus_message* message) const {
    sd_bus_message_unref(message);
}

CallResult DBusConnection::callv(sd_bus_message** reply, std::uint64_t timeoutUsec, const char* service,
                                 const char* path, const char* interface, const char* member, const char* signature,
                                 va_list ap) {
    CallResult result = CallResult::Absent;
    // A second time when the connection closed under the first (its bus
    // daemon ended before we noticed): the request reached no service then.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sd_bus* bus = get();
        if (!bus)
            return CallResult::Absent;
        sd_bus_message* message = nullptr;
        int r = sd_bus_message_new_method_call(bus, &message, service, path, interface, member);
        if (r >= 0 && signature) {
            va_list values;
            va_copy(values, ap);
            r = sd_bus_message_appendv(message, signature, values);
            va_end(values);
        }
        if (r >= 0)
            result = send(reply, timeoutUsec, message);
        else
            m_lastError = {"", std::strerror(-r)};
        sd_bus_message_unref(message);
        if (result == CallResult::Ok || r < 0 || isOpen())
            break;
        if (reply && *reply)
            *reply = sd_bus_message_unref(*reply);
    }
    return result;
}

CallResult DBusConnection::send(sd_bus_message** reply, std::uint64_t timeoutUsec, sd_bus_message* message) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int r = sd_bus_call(get(), message, timeoutUsec, &error, reply);
    CallResult result = CallResult::Ok;
    m_lastError = {};
    if (r < 0) {
        result = isAbsence(error, r) ? CallResult::Absent : CallResult::Refused;
        m_lastError.name = error.name ? error.name : "";
        m_lastError.message = error.message ? error.message : std::strerror(-r);
    }
    sd_bus_error_free(&error);
    if (m_afterCall)
        m_afterCall();
    return result;
}

CallResult DBusConnection::callMessage(BusMessage& reply, std::uint64_t timeoutUsec, sd_bus_message* message) {
    reply.reset();
    if (!get() || !message)
        return CallResult::Absent;
    sd_bus_message* answer = nullptr;
    const CallResult result = send(&answer, timeoutUsec, message);
    if (result == CallResult::Ok)
        reply.reset(answer);
    else
        sd_bus_message_unref(answer);
    return result;
}

CallResult DBusConnection::call(const char* service, const char* path, const char* interface, const char* member,
                                const char* signature, ...) {
    va_list ap;
    va_start(ap, signature);
    const CallResult result = callv(nullptr, 0, service, path, interface, member, signature, ap);
    va_end(ap);
    return result;
}

CallResult DBusConnection::callForReply(BusMessage& reply, std::uint64_t timeoutUsec, const char* service,
                                        const char* path, const char* interface, const char* member,
                                        const char* signature, ...) {
    reply.reset();
    sd_bus_message* message = nullptr;
    va_list ap;
    va_start(ap, signature);
    const CallResult result = callv(&message, timeoutUsec, service, path, interface, member, signature, ap);
    va_end(ap);
    if (result == CallResult::Ok)
        reply.reset(message);
    else
        sd_bus_message_unref(message);
    return result;
}

CallResult DBusConnection::getProperty(BusMessage& reply, std::uint64_t timeoutUsec, const char* service,
                                       const char* path, const char* interface, const char* name) {
    return callForReply(reply, timeoutUsec, service, path, kPropertiesInterface, "Get", "ss", interface, name);
}

CallResult DBusConnection::getAllProperties(BusMessage& reply, std::uint64_t timeoutUsec, const char* service,
                                            const char* path, const char* interface) {
    return callForReply(reply, timeoutUsec, service, path, kPropertiesInterface, "GetAll", "s", interface);
}

CallResult DBusConnection::setStringProperty(std::uint64_t timeoutUsec, const char* service, const char* path,
                                             const char* interface, const char* name, const char* value) {
    BusMessage ignored;
    return callForReply(ignored, timeoutUsec, service, path, kPropertiesInterface, "Set", "ssv", interface, name, "s",
                        value);
}

CallResult reportRefusal(const RequestOptions& options, const DBusConnection& bus, const char* service,
                         const char* request, CallResult result) {
    if (result == CallResult::Refused && options.refused)
        options.refused({service, request, bus.lastError().name, bus.lastError().message});
    return result;
}

namespace {

int runSignalHandler(sd_bus_message*, void* userdata, sd_bus_error*) {
    const auto& handler = *static_cast<const std::function<void()>*>(userdata);
    if (handler)
        handler();
    return 0;
}

} // namespace

BusSignals::BusSignals(DBusConnection& bus) : m_bus(bus) {
    m_bus.addReconnectListener(this, [this] { resubscribe(); });
}

BusSignals::~BusSignals() {
    m_bus.removeReconnectListeners(this);
    reset({});
}

void BusSignals::dropSlots() {
    for (sd_bus_slot* slot : m_slots)
        sd_bus_slot_unref(slot);
    m_slots.clear();
}

void BusSignals::reset(std::function<void()> handler) {
    dropSlots();
    m_subscriptions.clear();
    m_handler = std::move(handler);
}

void BusSignals::subscribe(const Subscription& s) {
    sd_bus* bus = m_bus.get();
    const auto text = [](const std::string& value) { return value.empty() ? nullptr : value.c_str(); };
    sd_bus_slot* slot = nullptr;
    const int r = !bus ? -1
                  : s.rule.empty()
                      ? sd_bus_match_signal(bus, &slot, text(s.sender), text(s.path), text(s.interface),
                                            text(s.member), runSignalHandler, &m_handler)
                      : sd_bus_add_match(bus, &slot, s.rule.c_str(), runSignalHandler, &m_handler);
    if (r >= 0)
        m_slots.push_back(slot);
}

void BusSignals::resubscribe() {
    dropSlots();
    for (const Subscription& s : m_subscriptions)
        subscribe(s);
    // What changed while the bus was gone sent no signal we heard.
    if (m_handler)
        m_handler();
}

void BusSignals::add(const char* sender, const char* path, const char* interface, const char* member) {
    if (!m_handler)
        return;
    const auto text = [](const char* value) { return std::string(value ? value : ""); };
    m_subscriptions.push_back({text(sender), text(path), text(interface), text(member), {}});
    subscribe(m_subscriptions.back());
}

void BusSignals::addRule(const char* rule) {
    if (!m_handler)
        return;
    m_subscriptions.push_back({{}, {}, {}, {}, rule});
    subscribe(m_subscriptions.back());
}

void BusSignals::addOwnerChanged(const char* name) {
    const std::string rule = std::string("type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                                         "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='") +
                             name + "'";
    addRule(rule.c_str());
}

} // namespace platform

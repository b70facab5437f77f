// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/dbusconnection.h"

#include "platform/diagnostics.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <iterator>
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
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000000u + std::uint64_t(now.tv_nsec) / 1000u;
}

// The milliseconds from now until `untilUs` (CLOCK_MONOTONIC, µs), rounded
// up, 0 when it has passed, at most INT_MAX.
int msUntil(std::uint64_t untilUs) {
    const std::uint64_t now = nowUs();
    const std::uint64_t waitMs = untilUs > now ? (untilUs - now + 999) / 1000 : 0;
    return static_cast<int>(waitMs > INT_MAX ? INT_MAX : waitMs);
}

} // namespace

// A call made without waiting, owned by its connection until its `done` has run.
struct DBusConnection::PendingCall {
    enum class State {
        Waiting,  // for its reply
        Answered, // `answer` holds the outcome
        Lost,     // the connection closed under it: to be sent once more
    };
    DBusConnection* connection = nullptr;
    std::string service, path, interface, member;
    Append append;
    std::uint64_t timeoutUsec = 0;
    AnswerHandler done;
    sd_bus_slot* slot = nullptr;
    bool sentAgain = false;
    State state = State::Waiting;
    Answer answer;
};

DBusConnection::DBusConnection(Kind kind) : m_kind(kind) {}

DBusConnection::~DBusConnection() {
    // The pending calls' handlers are not run: nothing is there to tell.
    for (const auto& call : m_pending)
        call->slot = sd_bus_slot_unref(call->slot);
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
        // they let go of them. The calls still waiting on it get no reply
        // from it: they are sent once more (finishCalls).
        for (const auto& call : m_pending)
            if (call->state == PendingCall::State::Waiting) {
                call->slot = sd_bus_slot_unref(call->slot);
                call->state = call->sentAgain ? PendingCall::State::Answered : PendingCall::State::Lost;
                call->answer = {CallResult::Absent, {}, {SD_BUS_ERROR_NO_REPLY, "Connection terminated"}};
            }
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
    if (sd_bus* bus = get()) {
        if (m_reconnected) {
            m_reconnected = false;
            // By index, on a copy: a listener may add or remove others.
            for (std::size_t i = 0; i < m_reconnectListeners.size(); ++i) {
                const std::function<void()> listener = m_reconnectListeners[i].second;
                listener();
            }
        }
        int handled = 0;
        while (handled < kMessagesPerTurn && sd_bus_process(bus, nullptr) > 0)
            ++handled;
        m_moreArrived = handled == kMessagesPerTurn;
    }
    finishCalls();
    // Taken out first, as the calls are: a task may process the bus again.
    // Those left for the next turn stay in front of any a task adds.
    std::vector<std::function<void()>> deferred;
    deferred.swap(m_deferred);
    const std::uint64_t until = nowUs() + kDeferredPerTurnUs;
    std::size_t done = 0;
    while (done < deferred.size() && (done == 0 || nowUs() < until))
        deferred[done++]();
    if (done < deferred.size()) {
        std::move(m_deferred.begin(), m_deferred.end(), std::back_inserter(deferred));
        deferred.erase(deferred.begin(), deferred.begin() + std::ptrdiff_t(done));
        m_deferred = std::move(deferred);
    }
}

BusWait DBusConnection::nextWait() {
    BusWait wait;
    sd_bus* bus = get();
    const int events = bus ? sd_bus_get_events(bus) : -1;
    if (events < 0) { // disconnected
        if (m_everConnected) {
            wait.retryMs = msUntil(m_nextTryUs);
            wait.unreachable = !bus && m_failures >= kTriesBeforeNotice;
        }
        // Calls lost with the connection are told (or sent again) at once.
        if (hasDueCalls())
            wait.retryMs = 0;
        return wait;
    }
    wait.connected = true;
    wait.writable = events & POLLOUT;
    if (hasDueCalls() || !m_deferred.empty() || m_moreArrived) {
        wait.timeoutMs = 0;
        return wait;
    }
    uint64_t until = 0;
    if (sd_bus_get_timeout(bus, &until) < 0 || until == UINT64_MAX)
        return wait;
    // sd_bus_get_timeout() gives an absolute CLOCK_MONOTONIC time in µs.
    wait.timeoutMs = msUntil(until);
    return wait;
}

namespace {

bool isAbsence(const sd_bus_error& error, int r) {
    static const char* const names[] = {
        SD_BUS_ERROR_SERVICE_UNKNOWN,
        SD_BUS_ERROR_NAME_HAS_NO_OWNER,
        SD_BUS_ERROR_NO_SERVER,
        SD_BUS_ERROR_DISCONNECTED,
    };
    if (!error.name)
        return r == -ECONNREFUSED || r == -ENOENT || r == -ECONNRESET || r == -ENOTCONN;
    for (const char* name : names)
        if (std::strcmp(error.name, name) == 0)
            return true;
    return false;
}

// The diagnostics line of a call that failed: which service, which member,
// what came back.
void logFailure(const char* service, const char* interface, const char* member, CallResult result,
                const DBusConnection::Error& error) {
    if (!kDBusLog.enabled())
        return;
    const char* outcome = result == CallResult::Absent ? "absent" : "refused";
    if (error.name.empty())
        logDebug(kDBusLog, "%s: %s.%s %s: %s", service ? service : "?", interface ? interface : "?",
                 member ? member : "?", outcome, error.message.c_str());
    else
        logDebug(kDBusLog, "%s: %s.%s %s: %s (%s)", service ? service : "?", interface ? interface : "?",
                 member ? member : "?", outcome, error.name.c_str(), error.message.c_str());
}

const char* unreachableText(bool system) {
    return system ? "the system bus can't be reached" : "the session bus can't be reached";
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
        if (!bus) {
            m_lastError = {"", unreachableText(m_kind == Kind::System)};
            logFailure(service, interface, member, CallResult::Absent, m_lastError);
            return CallResult::Absent;
        }
        sd_bus_message* message = nullptr;
        int r = sd_bus_message_new_method_call(bus, &message, service, path, interface, member);
        if (r >= 0 && signature) {
            va_list values;
            va_copy(values, ap);
            r = sd_bus_message_appendv(message, signature, values);
            va_end(values);
        }
        if (r >= 0) {
            result = send(reply, timeoutUsec, message);
        } else {
            m_lastError = {"", std::strerror(-r)};
            logFailure(service, interface, member, CallResult::Refused, m_lastError);
        }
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
        logFailure(sd_bus_message_get_destination(message), sd_bus_message_get_interface(message),
                   sd_bus_message_get_member(message), result, m_lastError);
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

int appendBusValues(sd_bus_message* message, const char* signature, ...) {
    va_list values;
    va_start(values, signature);
    const int r = sd_bus_message_appendv(message, signature, values);
    va_end(values);
    return r;
}

bool DBusConnection::sendAsync(AnswerHandler done, std::uint64_t timeoutUsec, const char* service, const char* path,
                               const char* interface, const char* member, Append append) {
    auto call = std::make_unique<PendingCall>();
    call->connection = this;
    call->service = service;
    call->path = path;
    call->interface = interface;
    call->member = member;
    call->append = std::move(append);
    call->timeoutUsec = timeoutUsec;
    call->done = std::move(done);
    if (!start(*call)) {
        logFailure(service, interface, member, call->answer.result, call->answer.error);
        call->done(call->answer);
        return false;
    }
    m_pending.push_back(std::move(call));
    // The pump re-arms: the reply to read, the time-out to keep, maybe output to write.
    if (m_afterCall)
        m_afterCall();
    return true;
}

// Sends the call; false, with the outcome in its answer, when it could not
// be sent.
bool DBusConnection::start(PendingCall& call) {
    // A second time when the connection closed under the first try (its bus
    // daemon ended before we noticed).
    for (int attempt = 0; attempt < 2; ++attempt) {
        sd_bus* bus = get();
        if (!bus) {
            call.answer = {CallResult::Absent, {}, {"", unreachableText(m_kind == Kind::System)}};
            return false;
        }
        sd_bus_message* message = nullptr;
        int r = sd_bus_message_new_method_call(bus, &message, call.service.c_str(), call.path.c_str(),
                                               call.interface.c_str(), call.member.c_str());
        if (r >= 0 && call.append)
            r = call.append(message);
        if (r >= 0)
            r = sd_bus_call_async(
                bus, &call.slot, message,
                [](sd_bus_message* reply, void* userdata, sd_bus_error*) { return noteReply(reply, userdata), 0; },
                &call, call.timeoutUsec);
        sd_bus_message_unref(message);
        if (r >= 0)
            return true;
        const sd_bus_error none = SD_BUS_ERROR_NULL;
        call.answer = {isAbsence(none, r) ? CallResult::Absent : CallResult::Refused, {}, {"", std::strerror(-r)}};
        if (isOpen())
            break;
    }
    return false;
}

// From within sd_bus_process(): only noted here, handed on by finishCalls().
void DBusConnection::noteReply(sd_bus_message* reply, void* userdata) {
    PendingCall& call = *static_cast<PendingCall*>(userdata);
    const sd_bus_error* error = sd_bus_message_get_error(reply);
    if (!error) {
        call.answer = {CallResult::Ok, BusMessage(sd_bus_message_ref(reply)), {}};
        call.state = PendingCall::State::Answered;
        return;
    }
    // sd-bus answers the calls still waiting when their connection closes.
    const bool lost = sd_bus_is_open(sd_bus_message_get_bus(reply)) <= 0;
    const bool absent = lost || isAbsence(*error, -sd_bus_message_get_errno(reply));
    call.answer = {absent ? CallResult::Absent : CallResult::Refused,
                   {},
                   {error->name ? error->name : "", error->message ? error->message : ""}};
    call.state = lost && !call.sentAgain ? PendingCall::State::Lost : PendingCall::State::Answered;
}

bool DBusConnection::hasDueCalls() const {
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [](const auto& call) { return call->state != PendingCall::State::Waiting; });
}

void DBusConnection::finishCalls() {
    // Taken out first: a handler may make calls of its own, or run an event
    // loop that comes back here.
    std::vector<std::unique_ptr<PendingCall>> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if ((*it)->state == PendingCall::State::Waiting) {
            ++it;
            continue;
        }
        due.push_back(std::move(*it));
        it = m_pending.erase(it);
    }
    for (auto& call : due) {
        call->slot = sd_bus_slot_unref(call->slot);
        if (call->state == PendingCall::State::Lost) {
            call->sentAgain = true;
            call->state = PendingCall::State::Waiting;
            call->answer = {};
            if (start(*call)) {
                m_pending.push_back(std::move(call));
                continue;
            }
        }
        if (call->answer.result != CallResult::Ok)
            logFailure(call->service.c_str(), call->interface.c_str(), call->member.c_str(), call->answer.result,
                       call->answer.error);
        call->done(call->answer);
    }
}

DBusConnection::AnswerHandler tellRefusal(const RequestOptions& options, const char* service, const char* request) {
    return [refused = options.refused, service = std::string(service),
            request = std::string(request)](DBusConnection::Answer& answer) {
        if (answer.result == CallResult::Refused && refused)
            refused({service, request, answer.error.name, answer.error.message});
    };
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
    const int r = !bus             ? -1
                  : s.rule.empty() ? sd_bus_match_signal(bus, &slot, text(s.sender), text(s.path), text(s.interface),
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

std::string ownerChangedRule(const char* name) {
    return std::string("type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                       "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='") +
           name + "'";
}

void BusSignals::addOwnerChanged(const char* name) {
    addRule(ownerChangedRule(name).c_str());
}

} // namespace platform

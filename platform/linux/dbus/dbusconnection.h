// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/dbus.h"
#include "platform/refusal.h"

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;

namespace platform {

// The standard properties interface, for Get, GetAll, Set and PropertiesChanged.
inline constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

// The time-out of calls made on the user-interface thread: a service that
// hangs must not freeze it for sd-bus's default 25 seconds.
inline constexpr std::uint64_t kUiCallTimeoutUsec = 5'000'000;

// The time-out of a request the user made at the screen
// (RequestOptions::interactive): polkit's agent may be asking for a password
// meanwhile, which takes as long as the person takes (sd-bus's default 25
// seconds is too short for a long password, or a user who looks away). Ten
// minutes: an answer later than that is taken as none, yet a service that
// never answers does not hold a verb's process for ever.
inline constexpr std::uint64_t kInteractiveCallTimeoutUsec = 600'000'000;

// A message (a reply) held by its owner; unreferenced when it goes.
struct BusMessageUnref {
    void operator()(sd_bus_message* message) const;
};
using BusMessage = std::unique_ptr<sd_bus_message, BusMessageUnref>;

// One connection to the system or the session bus, over sd-bus.
//
// The buses are found the standard way (DBUS_SYSTEM_BUS_ADDRESS,
// DBUS_SESSION_BUS_ADDRESS, else the well-known sockets), so tests point a
// program at their private buses through the environment. The connection is
// made on first use, so a verb that never needs the session bus never
// connects to it. A bus that can't be reached is not an error: get() returns
// nullptr and every call reports CallResult::Absent. A bus that goes away is
// reconnected (platform/dbus.h, BusWait).
class DBusConnection {
public:
    static std::unique_ptr<DBusConnection> openSystem();
    static std::unique_ptr<DBusConnection> openSession();
    ~DBusConnection();
    DBusConnection(const DBusConnection&) = delete;
    DBusConnection& operator=(const DBusConnection&) = delete;

    // The sd-bus handle, connected on the first call and again after the bus
    // went away; nullptr while the bus can't be reached. Owned by this
    // object; it changes with each reconnection, so don't keep it.
    sd_bus* get();

    // Calls a method and waits for its reply (sd-bus default time-out, 25 s);
    // the reply's values are ignored. `signature` and the values follow
    // sd_bus_message_append(), e.g. call(..., "PowerOff", "b", 0).
    CallResult call(const char* service, const char* path, const char* interface, const char* member,
                    const char* signature = nullptr, ...);
    // The same, waiting at most `timeoutUsec` for the reply (0: the default),
    // which is kept in `reply`, its read position at the first value; `reply`
    // is empty unless the result is Ok.
    CallResult callForReply(BusMessage& reply, std::uint64_t timeoutUsec, const char* service, const char* path,
                            const char* interface, const char* member, const char* signature = nullptr, ...);

    // The same for a method call the caller has built (sd_bus_message_new_method_call
    // on get(), its arguments appended): for arguments of a length known only
    // at run time. The message stays the caller's.
    CallResult callMessage(BusMessage& reply, std::uint64_t timeoutUsec, sd_bus_message* message);

    // Properties of one object through kPropertiesInterface, the same way.
    // Get: on Ok the reply's read position is at the property's variant.
    CallResult getProperty(BusMessage& reply, std::uint64_t timeoutUsec, const char* service, const char* path,
                           const char* interface, const char* name);
    // GetAll: on Ok the reply's read position is at the a{sv}.
    CallResult getAllProperties(BusMessage& reply, std::uint64_t timeoutUsec, const char* service, const char* path,
                                const char* interface);
    // Set of a string property.
    CallResult setStringProperty(std::uint64_t timeoutUsec, const char* service, const char* path,
                                 const char* interface, const char* name, const char* value);

    // What the service (or sd-bus, for a time-out) said when the last call
    // made through this connection failed: the D-Bus error name and its
    // message. Both empty after a call that succeeded.
    struct Error {
        std::string name;
        std::string message;
    };
    const Error& lastError() const { return m_lastError; }

    // The outcome of a call made without waiting (callAsync).
    struct Answer {
        CallResult result = CallResult::Absent;
        BusMessage reply; // Ok: the reply, its read position at the first value
        Error error;      // otherwise: what the service (or sd-bus) said
    };
    using AnswerHandler = std::function<void(Answer& answer)>;

    // Sends a method call and returns without waiting for its reply; for a
    // program whose event loop pumps this connection (BusNotifier). `done`
    // runs once with the outcome: from processPending() when the reply
    // arrives or `timeoutUsec` has passed (0: sd-bus's default, 25 s),
    // outside sd-bus's own processing, so that it may make calls, show a
    // dialog or run another event loop; or at once, before callAsync returns
    // false, when the call could not be sent (no bus). A call that the closing
    // connection failed (its bus daemon ended) is sent once more on the new
    // one, as call() does. `signature` (nullptr: no values) and the values
    // follow sd_bus_message_append(); strings are copied.
    template <typename... Values>
    bool callAsync(AnswerHandler done, std::uint64_t timeoutUsec, const char* service, const char* path,
                   const char* interface, const char* member, const char* signature, Values... values);

    // Called after each call() returns. A synchronous call may read other
    // messages (signals) into sd-bus's queue; the tray program's event-loop
    // pump (BusNotifier) uses this to dispatch them at once.
    void setAfterCall(std::function<void()> hook) { m_afterCall = std::move(hook); }

    // The event loop's side (platform/dbus.h: busPollDescriptor, ...).
    // A turn of processPending() takes at most kMessagesPerTurn of the
    // messages that arrived and runs the deferred tasks for about
    // kDeferredPerTurnUs (one at least): a burst of calls (thousands sent at
    // once) is handled over several turns of the event loop, its other
    // events in between, rather than holding it up. nextWait() asks for the
    // next turn at once while some are left.
    static constexpr int kMessagesPerTurn = 64;
    static constexpr std::uint64_t kDeferredPerTurnUs = 10000;
    int pollDescriptor();
    void processPending();
    BusWait nextWait();
    void setRetryDelays(int firstMs, int lastMs);

    // Runs `task` from processPending() once the bus's processing is over:
    // for what a handler called inside it (an object's method) must not do
    // there, such as making calls or running an event loop.
    void defer(std::function<void()> task) { m_deferred.push_back(std::move(task)); }

    // Run by processPending() after the connection was made anew (the bus
    // came back): whatever `owner` subscribed on the old one is gone.
    void addReconnectListener(const void* owner, std::function<void()> listener);
    void removeReconnectListeners(const void* owner);

private:
    struct PendingCall;
    using Append = std::function<int(sd_bus_message*)>;
    bool sendAsync(AnswerHandler done, std::uint64_t timeoutUsec, const char* service, const char* path,
                   const char* interface, const char* member, Append append);
    bool start(PendingCall& call);
    void finishCalls();
    bool hasDueCalls() const;
    static void noteReply(sd_bus_message* reply, void* userdata);

    bool isOpen() const;
    CallResult callv(sd_bus_message** reply, std::uint64_t timeoutUsec, const char* service, const char* path,
                     const char* interface, const char* member, const char* signature, va_list ap);
    CallResult send(sd_bus_message** reply, std::uint64_t timeoutUsec, sd_bus_message* message);

    enum class Kind { System, Session };
    explicit DBusConnection(Kind kind);
    Kind m_kind;
    sd_bus* m_bus = nullptr;
    bool m_everConnected = false;
    bool m_reconnected = false; // the listeners are still to run
    bool m_moreArrived = false; // processPending() left messages for its next turn
    int m_failures = 0;         // tries since the bus was last reached
    std::uint64_t m_nextTryUs = 0;
    int m_firstRetryMs = 500;
    int m_lastRetryMs = 30'000;
    std::vector<std::pair<const void*, std::function<void()>>> m_reconnectListeners;
    std::function<void()> m_afterCall;
    Error m_lastError;
    // The calls made without waiting that have not been handed to their
    // `done` yet: waiting for a reply, answered, or lost with the connection.
    std::vector<std::unique_ptr<PendingCall>> m_pending;
    std::vector<std::function<void()>> m_deferred;
};

// sd_bus_message_append() for callAsync's stored values.
int appendBusValues(sd_bus_message* message, const char* signature, ...);

template <typename... Values>
bool DBusConnection::callAsync(AnswerHandler done, std::uint64_t timeoutUsec, const char* service, const char* path,
                               const char* interface, const char* member, const char* signature, Values... values) {
    // A string value is kept as a copy until the message is made (again,
    // after a reconnection); the rest as they are.
    [[maybe_unused]] const auto kept = [](auto value) {
        if constexpr (std::is_convertible_v<decltype(value), const char*>)
            return std::string(value);
        else
            return value;
    };
    [[maybe_unused]] const auto given = [](const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
            return value.c_str();
        else
            return value;
    };
    Append append;
    if (signature)
        append = [signature = std::string(signature), stored = std::tuple{kept(values)...},
                  given](sd_bus_message* message) {
            return std::apply(
                [&](const auto&... v) { return appendBusValues(message, signature.c_str(), given(v)...); }, stored);
        };
    return sendAsync(std::move(done), timeoutUsec, service, path, interface, member, std::move(append));
}

// A call made as `asynchronous` says (RequestOptions::asynchronous): with
// callAsync, or waiting with callForReply and then handing the outcome to
// `done` at once. Returns, after waiting, whether the service accepted it
// (Ok); without waiting, whether it went out.
template <typename... Values>
bool callAs(DBusConnection& bus, bool asynchronous, DBusConnection::AnswerHandler done, std::uint64_t timeoutUsec,
            const char* service, const char* path, const char* interface, const char* member, const char* signature,
            Values... values) {
    if (asynchronous)
        return bus.callAsync(std::move(done), timeoutUsec, service, path, interface, member, signature, values...);
    DBusConnection::Answer answer;
    answer.result = bus.callForReply(answer.reply, timeoutUsec, service, path, interface, member, signature, values...);
    if (answer.result != CallResult::Ok)
        answer.error = bus.lastError();
    done(answer);
    return answer.result == CallResult::Ok;
}

// The match rule of the bus's NameOwnerChanged for the well-known `name`:
// its service started, ended or was replaced.
std::string ownerChangedRule(const char* name);

// For callAs(): tells options.refused of a refusal of `request` by
// `service`, with the service's error.
DBusConnection::AnswerHandler tellRefusal(const RequestOptions& options, const char* service, const char* request);

// Signal subscriptions on one connection that all run one handler, from
// within the bus's processing (see BusNotifier); dropped together when the
// handler is replaced or this object goes.
//
// After a reconnection the subscriptions are made again on the new
// connection and the handler runs once.
class BusSignals {
public:
    explicit BusSignals(DBusConnection& bus);
    ~BusSignals();
    BusSignals(const BusSignals&) = delete;
    BusSignals& operator=(const BusSignals&) = delete;

    // Drops every subscription; `handler` is what the next ones run.
    void reset(std::function<void()> handler);
    // Subscribes to a signal sent by `sender` (a well-known name: the bus
    // passes on only its current owner's). Nothing without a handler or a bus.
    void add(const char* sender, const char* path, const char* interface, const char* member);
    // The same with a whole match rule.
    void addRule(const char* rule);
    // The bus's NameOwnerChanged for the well-known `name`: its service
    // started, ended or was replaced.
    void addOwnerChanged(const char* name);

private:
    struct Subscription {
        std::string sender, path, interface, member; // empty: any
        std::string rule;                            // instead, a whole rule
    };
    void subscribe(const Subscription& subscription);
    void dropSlots();
    void resubscribe();

    DBusConnection& m_bus;
    std::function<void()> m_handler; // its address is the subscriptions' user data
    std::vector<Subscription> m_subscriptions;
    std::vector<sd_bus_slot*> m_slots;
};

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/linux/dbus/dbusconnection.h"

#include <functional>
#include <string>

struct sd_bus_message;
struct sd_bus_slot;

namespace platform {

// The desktop portal (xdg-desktop-portal) on the session bus:
// https://flatpak.github.io/xdg-desktop-portal/docs/
inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// How a portal request ended.
enum class PortalResponse {
    Success,   // response 0
    Cancelled, // response 1: the user cancelled the interaction
    Ended,     // response 2 (or another code): ended some other way, refused
    Vanished,  // the portal left the bus before it answered
};

// One call of a portal method that answers later through the Response
// signal of a Request object:
// https://flatpak.github.io/xdg-desktop-portal/docs/doc-org.freedesktop.portal.Request.html
// The signal is subscribed to before the call, on the object path the
// portal will use (.../request/SENDER/TOKEN), and trusted only from the
// connection that answered the call, on the path it returned. Events come
// from the bus's processing (the tray program's BusNotifier).
class PortalRequest {
public:
    // `results` is the Response's a{sv}, read position at the array; null
    // unless Success.
    using Done = std::function<void(PortalResponse response, sd_bus_message* results)>;
    // Appends the method's arguments to `call`; `token` goes into its
    // options as "handle_token". Returns sd-bus's result (negative: failed).
    using Arguments = std::function<int(sd_bus_message* call, const char* token)>;

    explicit PortalRequest(DBusConnection& bus) : m_bus(bus) {}
    ~PortalRequest() { cancel(); }
    PortalRequest(const PortalRequest&) = delete;
    PortalRequest& operator=(const PortalRequest&) = delete;

    // Calls `member` of `interface` on the portal, waiting at most
    // kUiCallTimeoutUsec for the handle. Ok: `done` runs once, later, unless
    // cancelled first. Absent: no portal (or not this interface of it);
    // Refused: the portal refused the call.
    CallResult start(const char* interface, const char* member, const Arguments& arguments, Done done);
    bool pending() const { return bool(m_done); }
    // Closes a pending request (Request.Close: the portal ends its dialogs);
    // `done` is not called.
    void cancel();

    // The owner of the portal's name that answered the last call.
    const std::string& portalOwner() const { return m_owner; }

private:
    friend struct PortalRequestEvents; // the bus's callbacks
    void onResponse(sd_bus_message* message);
    void onOwnerChanged(sd_bus_message* message);
    bool subscribe(const std::string& handle);
    void finish(PortalResponse response, sd_bus_message* results);
    void drop();

    DBusConnection& m_bus;
    Done m_done;
    std::string m_handle;
    std::string m_owner;
    std::string m_method; // "interface.member" of the pending call, for the diagnostics
    sd_bus_slot* m_response = nullptr;
    sd_bus_slot* m_ownerChanged = nullptr;
};

// A fresh handle_token: a prefix of this program and a random number, as
// the portal asks ("unique and not guessable").
std::string portalToken();

// Appends an entry of an a{sv} whose value is a string / a Boolean; inside
// an open "a{sv}" container.
int appendStringEntry(sd_bus_message* message, const char* key, const char* value);
int appendBoolEntry(sd_bus_message* message, const char* key, bool value);

// The string (or object path) value of `key` in an a{sv} whose read
// position is at its array; false when it is not there (or another type).
// The position moves.
bool readStringEntry(sd_bus_message* dictionary, const char* key, std::string& value);

// The portal's "version" property of `interface`; 0 when the portal or the
// interface is not there (or did not answer within kUiCallTimeoutUsec).
unsigned portalVersion(DBusConnection& bus, const char* interface);

} // namespace platform

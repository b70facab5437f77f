// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

// The D-Bus connections as the code above the platform layer sees them:
// opened, handed to the platform's factories, pumped by the event loop.
// What a connection can do is the implementation's
// (platform/linux/dbus/dbusconnection.h).
namespace platform {

class DBusConnection;

// Outcome of one D-Bus method call. Absent: no bus, or nobody owns the name;
// Refused: the service answered with an error.
enum class CallResult { Ok, Absent, Refused };

struct DBusConnectionDeleter {
    void operator()(DBusConnection* connection) const;
};
using DBusConnectionHandle = std::unique_ptr<DBusConnection, DBusConnectionDeleter>;

// The system and the session bus, found the standard way
// (DBUS_SYSTEM_BUS_ADDRESS, DBUS_SESSION_BUS_ADDRESS), connected on first
// use; a bus that can't be reached is not an error (calls report Absent).
DBusConnectionHandle openSystemBus();
DBusConnectionHandle openSessionBus();

// For an event loop that watches a connection (BusNotifier), so that
// signals and asynchronous replies are dispatched without threads: the
// socket to watch (-1 without a bus), the dispatch of whatever has arrived,
// what to wait for next, and a hook run after each synchronous call (which
// may have read signals that the socket no longer announces).
//
// A connection whose bus goes away (its daemon ends or restarts) is opened
// again at the same address: at once, then after pauses that double while
// the bus can't be reached (half a second up to half a minute). A call made
// meanwhile tries too, and one that the closing connection failed is made
// once more on the new one. After the connection is made anew, what was
// subscribed on the old one is subscribed again and its handlers run once
// (from processBusPending), as the services' state may have changed.
struct BusWait {
    bool connected = false; // false while the bus is gone: nothing will come
    bool writable = false;  // also wait until the socket takes more output
    int timeoutMs = -1;     // the next time-out, -1 for none
    // Not connected: when to process again for the next try at reconnecting
    // (-1: no try is due, the bus was never reached).
    int retryMs = -1;
    // The bus was reached once and has not been again over several tries:
    // time to tell the user.
    bool unreachable = false;
};
int busPollDescriptor(DBusConnection& connection);
void processBusPending(DBusConnection& connection);
BusWait nextBusWait(DBusConnection& connection);
void setBusAfterCall(DBusConnection& connection, std::function<void()> hook);
// The pauses between tries at reconnecting: the first, doubling up to the
// last (tests shorten them).
void setBusRetryDelays(DBusConnection& connection, int firstMs, int lastMs);

} // namespace platform

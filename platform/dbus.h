#pragma once

#include <functional>
#include <memory>

// The D-Bus connections as the code above the platform layer sees them:
// opened, handed to the platform's factories, pumped by the event loop.
// What a connection can do is the implementation's
// (platform/linux/dbusconnection.h).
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
struct BusWait {
    bool connected = false; // false once the bus is gone: nothing more will come
    bool writable = false;  // also wait until the socket takes more output
    int timeoutMs = -1;     // the next time-out, -1 for none
};
int busPollDescriptor(DBusConnection& connection);
void processBusPending(DBusConnection& connection);
BusWait nextBusWait(DBusConnection& connection);
void setBusAfterCall(DBusConnection& connection, std::function<void()> hook);

} // namespace platform

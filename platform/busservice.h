// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/busvalue.h"
#include "platform/dbus.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DBusConnection;

// What a method of a served object answers: its out values (in the order
// and the types of its out signature), or an error by name and message.
struct BusReply {
    std::vector<BusValue> values;
    std::string errorName; // empty: success
    std::string errorMessage;

    static BusReply error(std::string name, std::string message) { return {{}, std::move(name), std::move(message)}; }
};

// One object the program serves on a bus under a well-known name, with one
// interface of methods and read-only properties; the bus's introspection
// and properties interfaces come with it.
struct BusObjectSpec {
    std::string name;      // the well-known name to own
    std::string path;      // the object's path
    std::string interface; // the interface's name
    struct Method {
        std::string name;
        std::string inSignature;
        std::string outSignature;
        // The arguments as read by the in signature. Runs from the event
        // loop after the bus's processing (it may make calls of its own),
        // and only for callers of this process's own user.
        std::function<BusReply(const std::vector<BusValue>& arguments)> run;
        std::vector<std::string> argumentNames; // in the order of the in, then the out signature
        // Instead of `run`, for a method whose answer comes later: `reply`
        // sends it, once (the object gone, it sends nothing).
        std::function<void(const std::vector<BusValue>& arguments, std::function<void(const BusReply&)> reply)>
            runLater;
    };
    struct Property {
        std::string name;
        std::string signature;
        // Runs inside the bus's processing: a value at hand, no calls.
        std::function<BusValue()> get;
    };
    std::vector<Method> methods;
    std::vector<Property> properties;
};

// The served object; it stops being served, and the name is released, when
// this goes.
class BusObject {
public:
    virtual ~BusObject() = default;
    // Whether the name is this program's now (another may own it, or there
    // may be no bus).
    virtual bool ownsName() const = 0;
    // The standard PropertiesChanged signal with the named properties' new
    // values.
    virtual void propertiesChanged(const std::vector<std::string>& names) = 0;
};

// Serves `spec` on `bus` (the object must not outlive it), taken again
// after the bus comes back; null without a bus.
std::unique_ptr<BusObject> serveBusObject(DBusConnection* bus, BusObjectSpec spec);

// A method call made by a client of such an object: waits for the reply
// (at most `timeoutUsec`); Ok with the reply's values in `values`, Refused
// with the error's name and message in `error`, Absent when no program owns
// the name or there is no bus.
struct BusCallError {
    std::string name;
    std::string message;
};
CallResult callBusMethod(DBusConnection& bus, const char* service, const char* path, const char* interface,
                         const char* member, const std::vector<BusValue>& arguments, std::vector<BusValue>& values,
                         BusCallError& error, std::uint64_t timeoutUsec = 0);
// A property of such an object, the same way.
CallResult getBusProperty(DBusConnection& bus, const char* service, const char* path, const char* interface,
                          const char* name, BusValue& value, BusCallError& error, std::uint64_t timeoutUsec = 0);

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

// An object served on a bus through sd-bus's object vtables
// (https://www.freedesktop.org/software/systemd/man/sd_bus_add_object_vtable.html):
// sd-bus answers Introspect, Get and GetAll from the table; the methods are
// handed on from the event loop once the bus's processing is over.

#include "platform/busservice.h"
#include "platform/diagnostics.h"
#include "platform/linux/dbus/busvaluemessage.h"
#include "platform/linux/dbus/dbusconnection.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// The in and out argument names as sd-bus's table reads them: each name
// followed by a NUL, in the order of the in and then the out signature.
std::string argumentNames(const BusObjectSpec::Method& method) {
    std::string names;
    for (const std::string& name : method.argumentNames) {
        names += name;
        names += '\0';
    }
    return names;
}

// Whether the caller runs as this process's user. The session bus lets
// only its own user in; this checks it anyway (one question to the bus).
bool callerIsOwnUser(sd_bus_message* message) {
    sd_bus_creds* creds = nullptr;
    if (sd_bus_query_sender_creds(message, SD_BUS_CREDS_EUID | SD_BUS_CREDS_UID, &creds) < 0)
        return false;
    uid_t uid = 0;
    const bool known = sd_bus_creds_get_euid(creds, &uid) >= 0 || sd_bus_creds_get_uid(creds, &uid) >= 0;
    sd_bus_creds_unref(creds);
    return known && uid == geteuid();
}

class SdBusObject : public BusObject {
public:
    SdBusObject(DBusConnection& bus, BusObjectSpec spec) : m_bus(bus), m_spec(std::move(spec)) {
        buildTable();
        serve();
        m_bus.addReconnectListener(this, [this] {
            // The old connection's slots went with it.
            dropSlots();
            serve();
        });
    }
    ~SdBusObject() override {
        m_bus.removeReconnectListeners(this);
        if (sd_bus* bus = m_bus.get(); bus && m_owns)
            sd_bus_release_name(bus, m_spec.name.c_str());
        dropSlots();
    }

    bool ownsName() const override { return m_owns; }

    void propertiesChanged(const std::vector<std::string>& names) override {
        sd_bus* bus = m_bus.get();
        if (!bus || !m_objectSlot || names.empty())
            return;
        std::vector<char*> list;
        for (const std::string& name : names)
            list.push_back(const_cast<char*>(name.c_str()));
        list.push_back(nullptr);
        if (const int r =
                sd_bus_emit_properties_changed_strv(bus, m_spec.path.c_str(), m_spec.interface.c_str(), list.data());
            r < 0)
            logDebug(kDBusLog, "PropertiesChanged of %s not sent: %s", m_spec.path.c_str(), std::strerror(-r));
    }

private:
    void buildTable() {
        m_names.reserve(m_spec.methods.size());
        m_table.push_back(SD_BUS_VTABLE_START(0));
        for (const BusObjectSpec::Method& method : m_spec.methods) {
            m_names.push_back(argumentNames(method));
            sd_bus_vtable entry =
                SD_BUS_METHOD_WITH_OFFSET(method.name.c_str(), method.inSignature.c_str(), method.outSignature.c_str(),
                                          &SdBusObject::onMethod, 0, SD_BUS_VTABLE_UNPRIVILEGED);
            entry.x.method.names = m_names.back().c_str();
            m_table.push_back(entry);
        }
        for (const BusObjectSpec::Property& property : m_spec.properties)
            m_table.push_back(SD_BUS_PROPERTY(property.name.c_str(), property.signature.c_str(),
                                              &SdBusObject::onGetProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE));
        m_table.push_back(SD_BUS_VTABLE_END);
    }

    void serve() {
        sd_bus* bus = m_bus.get();
        if (!bus)
            return;
        int r = sd_bus_add_object_vtable(bus, &m_objectSlot, m_spec.path.c_str(), m_spec.interface.c_str(),
                                         m_table.data(), this);
        if (r < 0) {
            logDebug(kDBusLog, "%s not served: %s", m_spec.path.c_str(), std::strerror(-r));
            return;
        }
        r = sd_bus_request_name_async(bus, &m_nameSlot, m_spec.name.c_str(), 0, &SdBusObject::onNameReply, this);
        if (r < 0)
            logDebug(kDBusLog, "the name %s not asked for: %s", m_spec.name.c_str(), std::strerror(-r));
    }

    void dropSlots() {
        m_objectSlot = sd_bus_slot_unref(m_objectSlot);
        m_nameSlot = sd_bus_slot_unref(m_nameSlot);
        m_owns = false;
    }

    // RequestName's answer: 1 the primary owner, 4 already it; sd-bus asks
    // without queueing, so anything else means another program has it.
    static int onNameReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto* self = static_cast<SdBusObject*>(userdata);
        self->m_nameSlot = sd_bus_slot_unref(self->m_nameSlot);
        std::uint32_t answer = 0;
        if (const sd_bus_error* error = sd_bus_message_get_error(reply)) {
            logDebug(kDBusLog, "the name %s not taken: %s", self->m_spec.name.c_str(),
                     error->message ? error->message : error->name);
            return 0;
        }
        if (sd_bus_message_read_basic(reply, 'u', &answer) >= 0)
            self->m_owns = answer == 1 || answer == 4;
        if (!self->m_owns)
            logDebug(kDBusLog, "the name %s is another program's", self->m_spec.name.c_str());
        return 0;
    }

    static int onGetProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                             void* userdata, sd_bus_error*) {
        auto* self = static_cast<SdBusObject*>(userdata);
        for (const BusObjectSpec::Property& p : self->m_spec.properties)
            if (p.name == property)
                return appendBusValue(reply, p.get());
        return -ENOENT;
    }

    // Inside the bus's processing: the arguments are read and the call is
    // answered later, from the event loop.
    static int onMethod(sd_bus_message* message, void* userdata, sd_bus_error*) {
        auto* self = static_cast<SdBusObject*>(userdata);
        const char* member = sd_bus_message_get_member(message);
        const BusObjectSpec::Method* method = nullptr;
        for (const BusObjectSpec::Method& m : self->m_spec.methods)
            if (member && m.name == member)
                method = &m;
        if (!method)
            return 0;
        std::vector<BusValue> arguments;
        if (const int r = readBusValues(message, method->inSignature, arguments); r < 0)
            return r;
        sd_bus_message_ref(message);
        self->m_bus.defer(
            [alive = std::weak_ptr<int>(self->m_alive), self, method, message, arguments = std::move(arguments)] {
                const BusMessage held(message);
                if (alive.expired())
                    return;
                self->answer(*method, message, arguments);
            });
        return 1;
    }

    void answer(const BusObjectSpec::Method& method, sd_bus_message* message, const std::vector<BusValue>& arguments) {
        if (!callerIsOwnUser(message)) {
            sd_bus_reply_method_errorf(message, SD_BUS_ERROR_ACCESS_DENIED,
                                       "Only the session's own user may call this");
            return;
        }
        if (method.runLater) {
            auto held = std::make_shared<BusMessage>(sd_bus_message_ref(message));
            method.runLater(arguments, [alive = std::weak_ptr<int>(m_alive), this, name = method.name,
                                        held](const BusReply& reply) {
                if (alive.expired() || !*held)
                    return;
                send(name, held->get(), reply);
                held->reset();
            });
            return;
        }
        send(method.name, message, method.run(arguments));
    }

    void send(const std::string& method, sd_bus_message* message, const BusReply& reply) {
        if (!reply.errorName.empty()) {
            sd_bus_reply_method_errorf(message, reply.errorName.c_str(), "%s", reply.errorMessage.c_str());
            return;
        }
        sd_bus_message* answer = nullptr;
        int r = sd_bus_message_new_method_return(message, &answer);
        for (const BusValue& value : reply.values)
            if (r >= 0)
                r = appendBusValue(answer, value);
        if (r >= 0)
            r = sd_bus_send(nullptr, answer, nullptr);
        if (r < 0)
            logDebug(kDBusLog, "the answer to %s not sent: %s", method.c_str(), std::strerror(-r));
        sd_bus_message_unref(answer);
    }

    DBusConnection& m_bus;
    BusObjectSpec m_spec;
    std::vector<std::string> m_names; // the methods' argument names, by method
    std::vector<sd_bus_vtable> m_table;
    sd_bus_slot* m_objectSlot = nullptr;
    sd_bus_slot* m_nameSlot = nullptr;
    bool m_owns = false;
    // The deferred answers look at it: an object gone answers nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace

std::unique_ptr<BusObject> serveBusObject(DBusConnection* bus, BusObjectSpec spec) {
    if (!bus)
        return nullptr;
    return std::make_unique<SdBusObject>(*bus, std::move(spec));
}

CallResult callBusMethod(DBusConnection& bus, const char* service, const char* path, const char* interface,
                         const char* member, const std::vector<BusValue>& arguments, std::vector<BusValue>& values,
                         BusCallError& error, std::uint64_t timeoutUsec) {
    values.clear();
    error = {};
    sd_bus* b = bus.get();
    if (!b)
        return CallResult::Absent;
    sd_bus_message* message = nullptr;
    int r = sd_bus_message_new_method_call(b, &message, service, path, interface, member);
    for (const BusValue& argument : arguments)
        if (r >= 0)
            r = appendBusValue(message, argument);
    if (r < 0) {
        sd_bus_message_unref(message);
        error = {SD_BUS_ERROR_INVALID_ARGS, std::strerror(-r)};
        return CallResult::Refused;
    }
    BusMessage reply;
    const CallResult result = bus.callMessage(reply, timeoutUsec, message);
    sd_bus_message_unref(message);
    if (result != CallResult::Ok) {
        error = {bus.lastError().name, bus.lastError().message};
        return result;
    }
    const char* signature = sd_bus_message_get_signature(reply.get(), 1);
    readBusValues(reply.get(), signature ? signature : "", values);
    return result;
}

CallResult getBusProperty(DBusConnection& bus, const char* service, const char* path, const char* interface,
                          const char* name, BusValue& value, BusCallError& error, std::uint64_t timeoutUsec) {
    value = {};
    error = {};
    BusMessage reply;
    const CallResult result = bus.getProperty(reply, timeoutUsec, service, path, interface, name);
    if (result != CallResult::Ok) {
        error = {bus.lastError().name, bus.lastError().message};
        return result;
    }
    const char* contents = nullptr;
    if (sd_bus_message_peek_type(reply.get(), nullptr, &contents) <= 0 || !contents ||
        sd_bus_message_enter_container(reply.get(), 'v', contents) <= 0) {
        error = {SD_BUS_ERROR_INVALID_SIGNATURE, "the property's value could not be read"};
        return CallResult::Refused;
    }
    readBusValue(reply.get(), contents, value);
    return result;
}

} // namespace platform

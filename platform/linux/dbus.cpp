#include "platform/dbus.h"

#include <cstdarg>
#include <cstring>
#include <systemd/sd-bus.h>

namespace platform {

std::unique_ptr<DBusConnection> DBusConnection::openSystem() {
    return std::unique_ptr<DBusConnection>(new DBusConnection(Kind::System));
}

std::unique_ptr<DBusConnection> DBusConnection::openSession() {
    return std::unique_ptr<DBusConnection>(new DBusConnection(Kind::Session));
}

DBusConnection::~DBusConnection() {
    // Sends what is still queued, so a verb's request is out before the process ends.
    if (m_bus)
        sd_bus_flush_close_unref(m_bus);
}

sd_bus* DBusConnection::get() {
    if (!m_tried) {
        m_tried = true;
        const int r = m_kind == Kind::System ? sd_bus_open_system(&m_bus) : sd_bus_open_user(&m_bus);
        if (r < 0)
            m_bus = nullptr;
    }
    return m_bus;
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

CallResult DBusConnection::call(const char* service, const char* path, const char* interface, const char* member,
                                const char* signature, ...) {
    sd_bus* bus = get();
    if (!bus)
        return CallResult::Absent;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    va_list ap;
    va_start(ap, signature);
    const int r = sd_bus_call_methodv(bus, service, path, interface, member, &error, &reply, signature, ap);
    va_end(ap);
    CallResult result = CallResult::Ok;
    if (r < 0)
        result = isAbsence(error, r) ? CallResult::Absent : CallResult::Refused;
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    if (m_afterCall)
        m_afterCall();
    return result;
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/wayland/portalrequest.h"

#include "platform/diagnostics.h"

#include <cstdio>
#include <cstring>
#include <sys/random.h>
#include <systemd/sd-bus.h>

namespace platform {

namespace {

constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

// /org/freedesktop/portal/desktop/request/SENDER/TOKEN: SENDER is the
// caller's unique name without its ':' and with '.' as '_'.
std::string expectedHandle(sd_bus* bus, const std::string& token) {
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0 || !unique)
        return {};
    std::string sender = unique[0] == ':' ? unique + 1 : unique;
    for (char& c : sender)
        if (c == '.')
            c = '_';
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

} // namespace

struct PortalRequestEvents {
    static int response(sd_bus_message* message, void* userdata, sd_bus_error*) {
        static_cast<PortalRequest*>(userdata)->onResponse(message);
        return 0;
    }
    static int ownerChanged(sd_bus_message* message, void* userdata, sd_bus_error*) {
        static_cast<PortalRequest*>(userdata)->onOwnerChanged(message);
        return 0;
    }
};

std::string portalToken() {
    unsigned long long value = 0;
    if (getrandom(&value, sizeof value, 0) != sizeof value) {
        static unsigned long long counter = 0;
        value = ++counter ^ reinterpret_cast<unsigned long long>(&value);
    }
    char text[32];
    std::snprintf(text, sizeof text, "zol%016llx", value);
    return text;
}

int appendStringEntry(sd_bus_message* message, const char* key, const char* value) {
    return sd_bus_message_append(message, "{sv}", key, "s", value);
}

int appendBoolEntry(sd_bus_message* message, const char* key, bool value) {
    return sd_bus_message_append(message, "{sv}", key, "b", int(value));
}

bool readStringEntry(sd_bus_message* dictionary, const char* key, std::string& value) {
    if (sd_bus_message_enter_container(dictionary, 'a', "{sv}") < 0)
        return false;
    bool found = false;
    while (!found && sd_bus_message_enter_container(dictionary, 'e', "sv") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(dictionary, "s", &name) < 0)
            break;
        char type = 0;
        const char* contents = nullptr;
        const char* text = nullptr;
        const bool textual = sd_bus_message_peek_type(dictionary, &type, &contents) > 0 && contents &&
                             (std::strcmp(contents, "s") == 0 || std::strcmp(contents, "o") == 0);
        if (std::strcmp(name, key) == 0 && textual && sd_bus_message_read(dictionary, "v", contents, &text) > 0) {
            value = text;
            found = true;
        } else if (sd_bus_message_skip(dictionary, "v") < 0) {
            break;
        }
        sd_bus_message_exit_container(dictionary);
    }
    return found;
}

unsigned portalVersion(DBusConnection& bus, const char* interface) {
    BusMessage reply;
    std::uint32_t version = 0;
    if (bus.getProperty(reply, kUiCallTimeoutUsec, kPortalService, kPortalPath, interface, "version") !=
            CallResult::Ok ||
        sd_bus_message_read(reply.get(), "v", "u", &version) < 0)
        return 0;
    return version;
}

CallResult PortalRequest::start(const char* interface, const char* member, const Arguments& arguments, Done done) {
    cancel();
    sd_bus* bus = m_bus.get();
    if (!bus)
        return CallResult::Absent;
    const std::string token = portalToken();
    m_method = std::string(interface) + "." + member;
    // Subscribed before the call: the portal may answer at once.
    if (!subscribe(expectedHandle(bus, token))) {
        logDebug(kPortalLog, "%s: no subscription to the request's Response", m_method.c_str());
        return CallResult::Refused;
    }
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(bus, &call, kPortalService, kPortalPath, interface, member);
    if (r >= 0)
        r = arguments(call, token.c_str());
    BusMessage reply;
    CallResult result = r >= 0 ? m_bus.callMessage(reply, kUiCallTimeoutUsec, call) : CallResult::Refused;
    sd_bus_message_unref(call);
    const char* handle = nullptr;
    if (result == CallResult::Ok && sd_bus_message_read(reply.get(), "o", &handle) < 0) {
        logDebug(kPortalLog, "%s: the reply holds no request handle", m_method.c_str());
        result = CallResult::Refused;
    }
    if (result != CallResult::Ok) {
        drop();
        return result;
    }
    m_owner = sd_bus_message_get_sender(reply.get()) ? sd_bus_message_get_sender(reply.get()) : "";
    // A portal before version 0.9 picks its own path: followed there.
    if (m_handle != handle && !subscribe(handle)) {
        logDebug(kPortalLog, "%s: no subscription to the Response of %s", m_method.c_str(), handle);
        drop();
        return CallResult::Refused;
    }
    m_done = std::move(done);
    return CallResult::Ok;
}

bool PortalRequest::subscribe(const std::string& handle) {
    sd_bus* bus = m_bus.get();
    drop();
    if (handle.empty())
        return false;
    m_handle = handle;
    // The bus passes on the signal only from the name's current owner;
    // onResponse checks that it is the one that answered the call.
    if (sd_bus_match_signal(bus, &m_response, kPortalService, m_handle.c_str(), kRequestInterface, "Response",
                            &PortalRequestEvents::response, this) < 0)
        return false;
    return sd_bus_add_match(bus, &m_ownerChanged, ownerChangedRule(kPortalService).c_str(),
                            &PortalRequestEvents::ownerChanged, this) >= 0;
}

void PortalRequest::onResponse(sd_bus_message* message) {
    const char* sender = sd_bus_message_get_sender(message);
    const char* path = sd_bus_message_get_path(message);
    if (!m_done || !sender || m_owner != sender || !path || m_handle != path)
        return;
    std::uint32_t response = 2;
    if (sd_bus_message_read(message, "u", &response) < 0)
        response = 2;
    if (response != 0)
        logDebug(kPortalLog, "%s: %s (response %u)", m_method.c_str(),
                 response == 1 ? "cancelled by the user" : "refused or ended otherwise", unsigned(response));
    finish(response == 0   ? PortalResponse::Success
           : response == 1 ? PortalResponse::Cancelled
                           : PortalResponse::Ended,
           message);
}

void PortalRequest::onOwnerChanged(sd_bus_message* message) {
    const char *name = nullptr, *before = nullptr, *after = nullptr;
    if (!m_done || sd_bus_message_read(message, "sss", &name, &before, &after) < 0)
        return;
    if (m_owner == before && m_owner != after) {
        logDebug(kPortalLog, "%s: the portal left the bus before it answered", m_method.c_str());
        finish(PortalResponse::Vanished, nullptr);
    }
}

// `done` may start the next request on this object, or destroy it: nothing
// of this object is touched after it.
void PortalRequest::finish(PortalResponse response, sd_bus_message* results) {
    Done done = std::move(m_done);
    m_done = nullptr;
    drop();
    done(response, response == PortalResponse::Success ? results : nullptr);
}

void PortalRequest::cancel() {
    if (m_done) {
        // No answer is wanted:
        // https://flatpak.github.io/xdg-desktop-portal/docs/doc-org.freedesktop.portal.Request.html#org-freedesktop-portal-request-close
        sd_bus* bus = m_bus.get();
        sd_bus_message* close = nullptr;
        if (bus && sd_bus_message_new_method_call(bus, &close, kPortalService, m_handle.c_str(), kRequestInterface,
                                                  "Close") >= 0) {
            sd_bus_message_set_expect_reply(close, 0);
            sd_bus_send(bus, close, nullptr);
            sd_bus_flush(bus);
        }
        sd_bus_message_unref(close);
        m_done = nullptr;
    }
    drop();
}

void PortalRequest::drop() {
    m_response = sd_bus_slot_unref(m_response);
    m_ownerChanged = sd_bus_slot_unref(m_ownerChanged);
    m_handle.clear();
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/logindidle.h"
#include "platform/linux/wayland/waylandidle.h"
#include "platform/sessiontype.h"
#include "platform/useridle.h"

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// The X server's idle time (the time since the last keyboard or pointer
// input, what MIT-SCREEN-SAVER's QueryInfo reports) is the SYNC extension's
// system counter "IDLETIME", in milliseconds. An alarm on it with a positive
// comparison sends one AlarmNotify once the counter reaches the value: at
// once when it already has; input before then resets the counter, and the
// alarm waits on. https://www.x.org/releases/current/doc/xextproto/sync.html

namespace platform {
namespace {

class X11IdleWatch : public UserIdleWatch {
public:
    ~X11IdleWatch() override { disconnect(); }

    bool start(std::int64_t idleMs, std::function<void()> reached) override {
        disconnect();
        if (!connect())
            return false;
        m_reached = std::move(reached);
        m_alarm = xcb_generate_id(m_connection);
        xcb_sync_create_alarm_value_list_t values{};
        values.counter = m_counter;
        values.valueType = XCB_SYNC_VALUETYPE_ABSOLUTE;
        values.value.hi = std::int32_t(idleMs >> 32);
        values.value.lo = std::uint32_t(idleMs & 0xffffffffu);
        values.testType = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
        values.delta = {0, 0};
        values.events = 1;
        xcb_sync_create_alarm_aux(m_connection, m_alarm,
                                  XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE |
                                      XCB_SYNC_CA_TEST_TYPE | XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS,
                                  &values);
        xcb_flush(m_connection);
        m_idleMs = idleMs;
        return true;
    }

    void stop() override {
        m_reached = nullptr;
        disconnect();
    }

    int pollDescriptor() const override { return m_connection ? xcb_get_file_descriptor(m_connection) : -1; }

    void processPending() override {
        if (!m_connection)
            return;
        bool fired = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == m_firstEvent + XCB_SYNC_ALARM_NOTIFY) {
                auto* notify = reinterpret_cast<xcb_sync_alarm_notify_event_t*>(event);
                const std::int64_t value = (std::int64_t(notify->counter_value.hi) << 32) | notify->counter_value.lo;
                if (notify->alarm == m_alarm && value >= m_idleMs)
                    fired = true;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection)) {
            disconnect(); // the display went away: nothing more will come
            return;
        }
        if (fired && m_reached) {
            auto reached = std::move(m_reached);
            stop();
            reached();
        }
    }

    std::string source() const override { return "x11-sync"; }

    // Whether the server has the counter (checked before this watch is chosen).
    bool connect() {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            disconnect();
            return false;
        }
        const xcb_query_extension_reply_t* sync = xcb_get_extension_data(m_connection, &xcb_sync_id);
        if (!sync || !sync->present) {
            disconnect();
            return false;
        }
        m_firstEvent = sync->first_event;
        std::free(xcb_sync_initialize_reply(
            m_connection, xcb_sync_initialize(m_connection, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr));
        xcb_sync_list_system_counters_reply_t* list =
            xcb_sync_list_system_counters_reply(m_connection, xcb_sync_list_system_counters(m_connection), nullptr);
        m_counter = 0;
        if (list) {
            for (auto it = xcb_sync_list_system_counters_counters_iterator(list); it.rem;
                 xcb_sync_systemcounter_next(&it)) {
                // The name follows the 14 bytes of counter, resolution and
                // length on the wire; libxcb's xcb_sync_systemcounter_name()
                // looks past the struct's padding, two bytes too far.
                const int length = xcb_sync_systemcounter_name_length(it.data);
                const char* name = reinterpret_cast<const char*>(it.data) + 14;
                if (length == 8 && std::memcmp(name, "IDLETIME", 8) == 0)
                    m_counter = it.data->counter;
            }
            std::free(list);
        }
        if (!m_counter) {
            disconnect();
            return false;
        }
        return true;
    }

private:
    void disconnect() {
        if (!m_connection)
            return;
        if (m_alarm && !xcb_connection_has_error(m_connection)) {
            xcb_sync_destroy_alarm(m_connection, m_alarm);
            xcb_flush(m_connection);
        }
        m_alarm = 0;
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_sync_counter_t m_counter = 0;
    xcb_sync_alarm_t m_alarm = 0;
    std::uint8_t m_firstEvent = 0;
    std::int64_t m_idleMs = 0;
    std::function<void()> m_reached;
};

} // namespace

std::unique_ptr<UserIdleWatch> makeUserIdleWatch(DBusConnection* systemBus) {
    if (isWaylandSession()) {
        if (auto wayland = makeWaylandIdleWatch())
            return wayland;
    } else if (hasX11Display({})) {
        auto x11 = std::make_unique<X11IdleWatch>();
        if (x11->connect()) {
            x11->stop();
            return x11;
        }
    }
    if (systemBus)
        return makeLogindIdleWatch(*systemBus);
    return nullptr;
}

} // namespace platform

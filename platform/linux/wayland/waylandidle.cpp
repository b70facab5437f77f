// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/wayland/waylandidle.h"

#include "ext-idle-notify-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <limits>

// ext-idle-notify-v1 (wayland-protocols, staging):
// https://wayland.app/protocols/ext-idle-notify-v1
// The notifier's get_idle_notification(timeout, seat) sends "idled" once the
// seat had no input for the timeout, "resumed" at the next input, and
// "idled" again after another timeout. The compositor may leave out input
// that an idle inhibitor (a video playing) holds back, as it does for its
// own screen blanking.

namespace platform {
namespace {

class WaylandIdleWatch : public UserIdleWatch {
public:
    ~WaylandIdleWatch() override { disconnect(); }

    // The compositor reached and its notifier and first seat bound.
    bool connect() {
        m_display = wl_display_connect(nullptr);
        if (!m_display)
            return false;
        m_registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(m_registry, &kRegistryListener, this);
        if (wl_display_roundtrip(m_display) < 0 || !m_notifier || !m_seat) {
            disconnect();
            return false;
        }
        return true;
    }

    bool start(std::int64_t idleMs, std::function<void()> reached) override {
        if (!m_display && !connect())
            return false;
        if (m_notification)
            ext_idle_notification_v1_destroy(m_notification);
        const std::uint32_t timeout = std::uint32_t(
            std::min<std::int64_t>(std::max<std::int64_t>(idleMs, 0), std::numeric_limits<std::uint32_t>::max()));
        m_notification = ext_idle_notifier_v1_get_idle_notification(m_notifier, timeout, m_seat);
        ext_idle_notification_v1_add_listener(m_notification, &kNotificationListener, this);
        m_reached = std::move(reached);
        m_idled = false;
        return wl_display_flush(m_display) >= 0;
    }

    void stop() override {
        m_reached = nullptr;
        disconnect();
    }

    int pollDescriptor() const override { return m_display ? wl_display_get_fd(m_display) : -1; }

    // Called when the descriptor is readable: read what came, then hand it
    // to the listeners.
    void processPending() override {
        if (!m_display)
            return;
        while (wl_display_prepare_read(m_display) != 0)
            wl_display_dispatch_pending(m_display);
        if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0) {
            disconnect(); // the compositor went away: nothing more will come
            return;
        }
        wl_display_flush(m_display);
        if (m_idled && m_reached) {
            auto reached = std::move(m_reached);
            stop();
            reached();
        }
    }

    std::string source() const override { return "wayland-idle-notify"; }

private:
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
        auto* watch = static_cast<WaylandIdleWatch*>(data);
        if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0 && !watch->m_notifier)
            watch->m_notifier = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
        else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !watch->m_seat)
            watch->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}
    static void idled(void* data, ext_idle_notification_v1*) { static_cast<WaylandIdleWatch*>(data)->m_idled = true; }
    static void resumed(void* data, ext_idle_notification_v1*) {
        static_cast<WaylandIdleWatch*>(data)->m_idled = false;
    }

    static const wl_registry_listener kRegistryListener;
    static const ext_idle_notification_v1_listener kNotificationListener;

    void disconnect() {
        if (!m_display)
            return;
        if (m_notification)
            ext_idle_notification_v1_destroy(m_notification);
        if (m_notifier)
            ext_idle_notifier_v1_destroy(m_notifier);
        if (m_seat)
            wl_seat_destroy(m_seat);
        if (m_registry)
            wl_registry_destroy(m_registry);
        wl_display_flush(m_display);
        wl_display_disconnect(m_display);
        m_notification = nullptr;
        m_notifier = nullptr;
        m_seat = nullptr;
        m_registry = nullptr;
        m_display = nullptr;
    }

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    ext_idle_notifier_v1* m_notifier = nullptr;
    wl_seat* m_seat = nullptr;
    ext_idle_notification_v1* m_notification = nullptr;
    bool m_idled = false;
    std::function<void()> m_reached;
};

const wl_registry_listener WaylandIdleWatch::kRegistryListener = {&WaylandIdleWatch::global,
                                                                  &WaylandIdleWatch::globalRemove};
const ext_idle_notification_v1_listener WaylandIdleWatch::kNotificationListener = {&WaylandIdleWatch::idled,
                                                                                   &WaylandIdleWatch::resumed};

} // namespace

std::unique_ptr<UserIdleWatch> makeWaylandIdleWatch() {
    auto watch = std::make_unique<WaylandIdleWatch>();
    if (!watch->connect())
        return nullptr;
    return watch;
}

} // namespace platform

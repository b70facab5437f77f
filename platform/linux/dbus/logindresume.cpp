// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/dbusconnection.h"
#include "platform/wallclocktimer.h"

#include <systemd/sd-bus.h>

// logind's PrepareForSleep(b start) on org.freedesktop.login1.Manager: true
// before the machine sleeps, false once it is back.

namespace platform {
namespace {

class LogindResumeWatch : public ResumeWatch {
public:
    LogindResumeWatch(DBusConnection& bus, std::function<void(bool)> changed)
        : m_bus(bus), m_changed(std::move(changed)) {
        subscribe();
        // The subscription went with the old connection.
        m_bus.addReconnectListener(this, [this] { subscribe(); });
    }
    ~LogindResumeWatch() override {
        m_bus.removeReconnectListeners(this);
        sd_bus_slot_unref(m_slot);
    }
    LogindResumeWatch(const LogindResumeWatch&) = delete;
    LogindResumeWatch& operator=(const LogindResumeWatch&) = delete;

private:
    void subscribe() {
        m_slot = sd_bus_slot_unref(m_slot);
        if (sd_bus* raw = m_bus.get())
            sd_bus_match_signal(raw, &m_slot, "org.freedesktop.login1", "/org/freedesktop/login1",
                                "org.freedesktop.login1.Manager", "PrepareForSleep", &LogindResumeWatch::onSignal,
                                this);
    }

    static int onSignal(sd_bus_message* message, void* userdata, sd_bus_error*) {
        int start = 1;
        if (sd_bus_message_read(message, "b", &start) < 0)
            return 0;
        auto* watch = static_cast<LogindResumeWatch*>(userdata);
        if (watch->m_changed)
            watch->m_changed(start != 0);
        return 0;
    }

    DBusConnection& m_bus;
    std::function<void(bool)> m_changed;
    sd_bus_slot* m_slot = nullptr;
};

class NoResumeWatch : public ResumeWatch {};

} // namespace

std::unique_ptr<ResumeWatch> watchSleep(DBusConnection* systemBus, std::function<void(bool sleeping)> changed) {
    if (!systemBus)
        return std::make_unique<NoResumeWatch>();
    return std::make_unique<LogindResumeWatch>(*systemBus, std::move(changed));
}

std::unique_ptr<ResumeWatch> watchResume(DBusConnection* systemBus, std::function<void()> resumed) {
    return watchSleep(systemBus, [resumed = std::move(resumed)](bool sleeping) {
        if (!sleeping && resumed)
            resumed();
    });
}

} // namespace platform

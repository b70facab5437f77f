// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/logindidle.h"

#include "platform/linux/dbus/dbusconnection.h"

#include <systemd/sd-bus.h>

#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

// https://www.freedesktop.org/software/systemd/man/org.freedesktop.login1.html
// The session's IdleHint is set by the desktop (its screen saver or idle
// monitor) when the user went away, with IdleSinceHintMonotonic the moment
// (CLOCK_MONOTONIC, microseconds); a PropertiesChanged on the session tells
// each change.

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kSessionInterface = "org.freedesktop.login1.Session";

class LogindIdleWatch : public UserIdleWatch {
public:
    explicit LogindIdleWatch(DBusConnection& bus) : m_bus(bus), m_signals(bus) {
        m_timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    }
    ~LogindIdleWatch() override {
        if (m_timer >= 0)
            close(m_timer);
    }

    bool start(std::int64_t idleMs, std::function<void()> reached) override {
        bool idle = false;
        std::uint64_t since = 0;
        if (m_timer < 0 || !findSession() || !readHint(idle, since))
            return false;
        m_idleMs = idleMs;
        m_reached = std::move(reached);
        m_signals.reset([this] { look(); });
        m_signals.add(kService, m_session.c_str(), kPropertiesInterface, "PropertiesChanged");
        look();
        return true;
    }
    void stop() override {
        m_reached = nullptr;
        m_signals.reset({});
        disarm();
    }
    int pollDescriptor() const override { return m_timer; }
    void processPending() override {
        std::uint64_t expirations = 0;
        if (read(m_timer, &expirations, sizeof expirations) != sizeof expirations || !m_reached)
            return;
        // Input since the timer was set clears the hint; look again.
        bool idle = false;
        std::uint64_t since = 0;
        if (!readHint(idle, since) || !idle) {
            disarm();
            return;
        }
        auto reached = std::move(m_reached);
        stop();
        reached();
    }
    std::string source() const override { return "logind"; }

private:
    // The session of this process, or, for one started outside any (by the
    // user's service manager), the one logind takes for the caller's
    // ("auto": the user's graphical session).
    bool findSession() {
        if (!m_session.empty())
            return true;
        BusMessage reply;
        if (m_bus.callForReply(reply, kUiCallTimeoutUsec, kService, "/org/freedesktop/login1",
                               "org.freedesktop.login1.Manager", "GetSessionByPID", "u",
                               std::uint32_t(getpid())) != CallResult::Ok &&
            m_bus.callForReply(reply, kUiCallTimeoutUsec, kService, "/org/freedesktop/login1",
                               "org.freedesktop.login1.Manager", "GetSession", "s", "auto") != CallResult::Ok)
            return false;
        const char* path = nullptr;
        if (sd_bus_message_read(reply.get(), "o", &path) < 0 || !path)
            return false;
        m_session = path;
        return true;
    }

    bool readHint(bool& idle, std::uint64_t& since) {
        BusMessage reply;
        if (m_bus.getProperty(reply, kUiCallTimeoutUsec, kService, m_session.c_str(), kSessionInterface, "IdleHint") !=
            CallResult::Ok)
            return false;
        int hint = 0;
        if (sd_bus_message_read(reply.get(), "v", "b", &hint) < 0)
            return false;
        idle = hint;
        BusMessage sinceReply;
        if (m_bus.getProperty(sinceReply, kUiCallTimeoutUsec, kService, m_session.c_str(), kSessionInterface,
                              "IdleSinceHintMonotonic") != CallResult::Ok ||
            sd_bus_message_read(sinceReply.get(), "v", "t", &since) < 0)
            since = 0;
        return true;
    }

    // Runs inside the bus's processing: it only sets the timer, whose
    // descriptor the event loop then finds readable.
    void look() {
        bool idle = false;
        std::uint64_t since = 0;
        if (!m_reached || !readHint(idle, since) || !idle) {
            disarm();
            return;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::uint64_t nowUsec = std::uint64_t(now.tv_sec) * 1000000 + std::uint64_t(now.tv_nsec) / 1000;
        if (since == 0 || since > nowUsec)
            since = nowUsec;
        std::uint64_t at = since + std::uint64_t(m_idleMs) * 1000;
        if (at <= nowUsec)
            at = nowUsec + 1; // 0 would disarm
        itimerspec spec{};
        spec.it_value.tv_sec = time_t(at / 1000000);
        spec.it_value.tv_nsec = long(at % 1000000) * 1000;
        timerfd_settime(m_timer, TFD_TIMER_ABSTIME, &spec, nullptr);
    }

    void disarm() {
        itimerspec off{};
        if (m_timer >= 0)
            timerfd_settime(m_timer, 0, &off, nullptr);
    }

    DBusConnection& m_bus;
    BusSignals m_signals;
    std::string m_session;
    int m_timer = -1;
    std::int64_t m_idleMs = 0;
    std::function<void()> m_reached;
};

} // namespace

std::unique_ptr<UserIdleWatch> makeLogindIdleWatch(DBusConnection& systemBus) {
    return std::make_unique<LogindIdleWatch>(systemBus);
}

} // namespace platform

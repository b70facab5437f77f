// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wallclocktimer.h"

#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

// The wall clock's timer: a timerfd on CLOCK_REALTIME armed at an absolute
// moment with TFD_TIMER_CANCEL_ON_SET, so that a read reports ECANCELED when
// the clock is set (by hand, by NTP's step, by the desktop's settings); and
// an inotify watch on the folder of the zone file, whose replacement
// (timedatectl set-timezone renames a new link over it) moves local time
// without touching the clock. Both sit in one epoll set, the one descriptor
// the event loop watches. Nothing here runs on its own: a sleeping timer
// costs no wake-ups, and a disarmed one watches nothing.

namespace platform {
namespace {

class TimerfdWallClock : public WallClockTimer {
public:
    explicit TimerfdWallClock(const std::string& zoneFile) {
        m_timer = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        m_poll = epoll_create1(EPOLL_CLOEXEC);
        if (m_timer < 0 || m_poll < 0)
            return;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = m_timer;
        epoll_ctl(m_poll, EPOLL_CTL_ADD, m_timer, &event);

        const std::string::size_type slash = zoneFile.rfind('/');
        m_zoneFolder = slash == std::string::npos ? "." : slash == 0 ? "/" : zoneFile.substr(0, slash);
        m_zoneName = slash == std::string::npos ? zoneFile : zoneFile.substr(slash + 1);
        m_zoneWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_zoneWatch >= 0) {
            event.data.fd = m_zoneWatch;
            epoll_ctl(m_poll, EPOLL_CTL_ADD, m_zoneWatch, &event);
        }
    }
    ~TimerfdWallClock() override {
        for (int fd : {m_poll, m_zoneWatch, m_timer})
            if (fd >= 0)
                close(fd);
    }
    TimerfdWallClock(const TimerfdWallClock&) = delete;
    TimerfdWallClock& operator=(const TimerfdWallClock&) = delete;

    void setHandler(std::function<void(Event)> handler) override { m_handler = std::move(handler); }

    std::int64_t nowMs() const override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    void arm(std::int64_t epochMs) override {
        if (m_timer < 0)
            return;
        itimerspec when{};
        // A zero value would disarm: the earliest moment stands for any
        // moment that has passed.
        if (epochMs <= 0) {
            when.it_value.tv_nsec = 1;
        } else {
            when.it_value.tv_sec = time_t(epochMs / 1000);
            when.it_value.tv_nsec = long(epochMs % 1000) * 1000000;
        }
        m_armed = timerfd_settime(m_timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
        // The zone's folder (/etc) is watched only while a moment waits, so
        // its other files changing cost nothing the rest of the time.
        if (m_armed && m_zoneWatch >= 0 && m_zoneFolderWatch < 0)
            m_zoneFolderWatch = inotify_add_watch(m_zoneWatch, m_zoneFolder.c_str(),
                                                  IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_ONLYDIR);
    }

    void disarm() override {
        m_armed = false;
        if (m_zoneFolderWatch >= 0) {
            inotify_rm_watch(m_zoneWatch, m_zoneFolderWatch);
            m_zoneFolderWatch = -1;
        }
        if (m_timer < 0)
            return;
        const itimerspec off{};
        timerfd_settime(m_timer, 0, &off, nullptr);
    }

    int pollDescriptor() const override { return m_timer >= 0 && m_poll >= 0 ? m_poll : -1; }

    void processPending() override {
        const bool clockSet = readTimer();
        const bool zoneSet = readZoneWatch();
        if ((clockSet || zoneSet) && m_armed) {
            disarm();
            report(Event::ClockChanged);
        }
    }

private:
    // True when the clock was set; a fired timer is reported from here.
    bool readTimer() {
        if (m_timer < 0)
            return false;
        std::uint64_t expirations = 0;
        const ssize_t got = read(m_timer, &expirations, sizeof expirations);
        if (got < 0)
            return errno == ECANCELED;
        if (got == sizeof expirations && m_armed) {
            m_armed = false;
            report(Event::Fired);
        }
        return false;
    }

    // True when the zone file was replaced, written or removed.
    bool readZoneWatch() {
        if (m_zoneWatch < 0)
            return false;
        bool changed = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(m_zoneWatch, buffer, sizeof buffer);
            if (got <= 0)
                return changed;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && m_zoneName == event->name)
                    changed = true;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    void report(Event event) {
        if (m_handler)
            m_handler(event);
    }

    int m_timer = -1;
    int m_poll = -1;
    int m_zoneWatch = -1;       // the inotify instance
    int m_zoneFolderWatch = -1; // its watch on the zone's folder, while armed
    std::string m_zoneFolder;
    std::string m_zoneName;
    bool m_armed = false;
    std::function<void(Event)> m_handler;
};

} // namespace

std::unique_ptr<WallClockTimer> makeWallClockTimer(const std::string& zoneFile) {
    return std::make_unique<TimerfdWallClock>(zoneFile);
}

std::int64_t timeAsleepMs() {
    timespec boot{}, monotonic{};
    if (clock_gettime(CLOCK_BOOTTIME, &boot) != 0 || clock_gettime(CLOCK_MONOTONIC, &monotonic) != 0)
        return 0;
    const auto ms = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    return ms(boot) - ms(monotonic);
}

} // namespace platform

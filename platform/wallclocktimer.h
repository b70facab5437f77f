// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class DBusConnection;

// A one-shot timer at an absolute moment of the system's wall clock (UTC,
// milliseconds since 1970), which also tells when that clock or the local
// time zone is set: a task due at a local wall-clock moment sleeps on it
// instead of looking at the clock every second.
//
// Its events are read by whoever watches pollDescriptor() (the event loop):
// when it becomes readable, processPending() runs the handler for each
// event that arrived; a moment that has passed when armed fires there too,
// never from within arm(). A timer without a descriptor (-1) is a test's,
// which runs its handler when the test moves its clock.
class WallClockTimer {
public:
    enum class Event {
        Fired,        // the armed moment came (or had passed when armed)
        ClockChanged, // the wall clock or the time zone was set; the timer is disarmed
    };
    virtual ~WallClockTimer() = default;

    virtual void setHandler(std::function<void(Event)> handler) = 0;
    // The wall clock now, in the timer's own terms.
    virtual std::int64_t nowMs() const = 0;
    // Arms for `epochMs`, replacing an earlier arming; a moment that has
    // passed fires at once.
    virtual void arm(std::int64_t epochMs) = 0;
    virtual void disarm() = 0;

    virtual int pollDescriptor() const = 0;
    virtual void processPending() = 0;
};

// CLOCK_REALTIME through a timerfd that is cancelled when the clock is set
// (TFD_TIMER_CANCEL_ON_SET), and a watch on the zone file (`zoneFile`,
// normally /etc/localtime, replaced by the desktop's time settings).
// Without a timerfd (an old kernel) the descriptor is -1 and nothing fires.
std::unique_ptr<WallClockTimer> makeWallClockTimer(const std::string& zoneFile = "/etc/localtime");

// The machine's return from sleep or hibernation: logind's
// PrepareForSleep(false) on the given system bus. `resumed` runs inside the
// bus's event processing. Nothing without a bus; the watch must not outlive
// the bus.
class ResumeWatch {
public:
    virtual ~ResumeWatch() = default;
};
std::unique_ptr<ResumeWatch> watchResume(DBusConnection* systemBus, std::function<void()> resumed);
// Both of logind's PrepareForSleep: `changed(true)` before the machine
// sleeps or hibernates, `changed(false)` once it is back (or the sleep
// failed), with the same terms as watchResume().
std::unique_ptr<ResumeWatch> watchSleep(DBusConnection* systemBus, std::function<void(bool sleeping)> changed);

// Milliseconds the machine spent asleep since it booted (CLOCK_BOOTTIME
// less CLOCK_MONOTONIC): it grows only across a sleep or hibernation, so
// two looks that differ tell that the machine slept between them, whether
// or not logind was heard saying so.
std::int64_t timeAsleepMs();

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/clock.h"
#include "core/daycount.h"
#include "platform/wallclocktimer.h"

#include <QDateTime>

#include <cstdint>
#include <functional>

// The wall clock of a test: one instant (milliseconds since the epoch) that
// the engine reads as local time (Clock) and the wake-up as the system's
// clock with its timer (platform::WallClockTimer). Time passing fires a
// timer whose moment it reaches; the clock set (a jump) reports the change
// to an armed timer, as the system's does, and disarms it.
class FakeWallClock : public Clock, public platform::WallClockTimer {
public:
    explicit FakeWallClock(const QDateTime& start) : m_now(start.toMSecsSinceEpoch()) {}

    double now() const override { return toDayCount(QDateTime::fromMSecsSinceEpoch(m_now)); }

    void setHandler(std::function<void(Event)> handler) override { m_handler = std::move(handler); }
    std::int64_t nowMs() const override { return m_now; }
    void arm(std::int64_t epochMs) override {
        armed = true;
        armedAt = epochMs;
        ++arms;
    }
    void disarm() override { armed = false; }
    int pollDescriptor() const override { return -1; }
    // What the event loop would read next: a timer armed for a moment that
    // has already come fires.
    void processPending() override {
        if (armed && armedAt <= m_now) {
            armed = false;
            ++fired;
            if (m_handler)
                m_handler(Event::Fired);
        }
    }

    // Time passes by `ms`.
    void advance(std::int64_t ms) {
        m_now += ms;
        processPending();
    }
    // The clock is set `ms` on (or back, when negative).
    void jump(std::int64_t ms) {
        m_now += ms;
        if (!armed)
            return;
        armed = false;
        if (m_handler)
            m_handler(Event::ClockChanged);
    }
    // Time passes by `ms` while nothing runs (the machine asleep): a timer
    // that came due fires only at the next processPending().
    void sleep(std::int64_t ms) { m_now += ms; }

    bool armed = false;
    std::int64_t armedAt = 0;
    int arms = 0;
    int fired = 0;

private:
    std::int64_t m_now;
    std::function<void(Event)> m_handler;
};

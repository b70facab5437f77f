// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Fakes of the timers a behaviour is given: an interval timer and the
// scheduler's wake-up, both driven by the test.

#include "core/intervaltimer.h"
#include "scheduler/wakeuptimer.h"

// Records what its owner set; the interval and the running state are for
// the test to read, which ticks it by calling the owner's handler.
class FakeIntervalTimer : public IntervalTimer {
public:
    void setInterval(int ms) override { m_interval = ms; }
    int interval() const { return m_interval; }
    void start() override {
        m_active = true;
        ++starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const { return m_active; }

    int starts = 0;

private:
    int m_interval = 0;
    bool m_active = false;
};

// The scheduler's wake-up as the engine arms it; wake() is the wake-up
// coming (at the moment, or for a clock change or a resume: the engine can't
// tell them apart).
class FakeWakeUpTimer : public WakeUpTimer {
public:
    void setHandler(std::function<void()> wake) override { m_wake = std::move(wake); }
    void arm(double at) override {
        active = true;
        moment = at;
        ++arms;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    void wake() {
        if (active && m_wake)
            m_wake();
    }

    bool active = false;
    double moment = 0.0; // the moment last armed for
    int arms = 0;

private:
    std::function<void()> m_wake;
};

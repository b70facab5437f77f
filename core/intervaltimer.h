// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// An interval timer as the CPU meter and the confirmation window need it;
// the owner routes its ticks to the handler, so a test ticks a fake one by
// calling the handler. Stopped until started; start() begins a fresh
// interval.
class IntervalTimer {
public:
    virtual ~IntervalTimer() = default;
    virtual void setInterval(int ms) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

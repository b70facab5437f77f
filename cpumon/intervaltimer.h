#pragma once

// An interval timer as the meter needs it; the owner routes its ticks to the
// handler. Stopped until started; start() begins a fresh interval.
class IntervalTimer {
public:
    virtual ~IntervalTimer() = default;
    virtual void setinterval(int ms) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

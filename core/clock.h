// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The present local wall-clock moment as a day count: days since
// 30 December 1899, the time of day as the fraction. Injected so that tests
// move time instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
public:
    double now() const override;
};

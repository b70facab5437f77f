// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// A one-shot wake-up at a moment of local wall-clock time (a day count), for
// a task that must cost nothing until it is due. Besides the moment itself
// it wakes its owner whenever the moment may have come nearer than planned:
// the wall clock or the time zone set, the machine back from sleep. A wake
// is a reason to look at the clock, not a promise that the moment has come;
// the owner then arms again or stops. Stopped until armed; arm() replaces an
// earlier arming. The handler never runs from within arm() or stop().
class WakeUpTimer {
public:
    virtual ~WakeUpTimer() = default;
    virtual void setHandler(std::function<void()> wake) = 0;
    virtual void arm(double moment) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

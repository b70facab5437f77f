// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/cpucounters.h"

#include <stdexcept>
#include <string>

// Processor counters that advance only when the test says time passed.
// One aggregate instance; `failure` set makes every read fail with it.
class FakeCpuCounters : public platform::CpuCounters {
public:
    // `ticks` of time pass with `busyPercent` of them busy.
    void advance(long long ticks, int busyPercent) {
        m_times.total += ticks;
        m_times.idle += ticks * (100 - busyPercent) / 100;
    }
    void read(std::vector<platform::CpuTimes>& instances) override {
        ++reads;
        if (!failure.empty())
            throw std::runtime_error(failure);
        instances.assign(1, m_times);
    }

    std::string failure;
    int reads = 0;

private:
    platform::CpuTimes m_times;
};

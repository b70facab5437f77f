// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/cpucounters.h"

#include <memory>
#include <vector>

namespace cpumon {

// Turns snapshots of the processor counters into busy fractions. The last
// instance stands for all processors together. Errors are std::runtime_error
// with a message for the user; a failed refresh keeps the last snapshot.
class CpuSampler {
public:
    explicit CpuSampler(std::unique_ptr<platform::CpuCounters> counters);

    // Number of instances, the aggregate included; the first call takes the
    // first snapshot, which fixes the count for the life of the sampler.
    int cpuInstanceCount();
    // Takes a new snapshot; the previous one is kept for the load.
    void refreshCpuCounters();
    // Busy fraction of instance `index` between the last two snapshots:
    // nominally 0 to 1, not clamped; 0 when no time passed between them.
    double cpuLoadFraction(int index);
    // Nothing to release on this platform; kept for the sampler's clients.
    void stopCpuCounters();

private:
    std::unique_ptr<platform::CpuCounters> m_counters;
    std::vector<platform::CpuTimes> m_current, m_previous, m_scratch;
};

} // namespace cpumon

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Accumulated processor time of one instance, in the platform's own ticks.
// `idle` counts the time the processor had nothing to run (waiting for I/O
// included); `total` counts all time, idle included.
struct CpuTimes {
    std::int64_t idle = 0;
    std::int64_t total = 0;
};

// The processor counters: one instance per processor, then one for all
// processors together, always last.
class CpuCounters {
public:
    virtual ~CpuCounters() = default;

    // Fills `instances` with a fresh snapshot. An empty vector is sized here,
    // once; later calls keep its size and fill only the entries that the
    // platform reports now (a processor taken offline keeps its old entry).
    // Raises std::runtime_error with a message for the user when the counters
    // cannot be read; `instances` may then be partly overwritten.
    virtual void read(std::vector<CpuTimes>& instances) = 0;
};

// One aggregate instance that never advances: every load reads 0.
class NullCpuCounters : public CpuCounters {
public:
    void read(std::vector<CpuTimes>& instances) override;
};

// The platform's real counters (on Linux the lines of /proc/stat).
std::unique_ptr<CpuCounters> makeCpuCounters();

} // namespace platform

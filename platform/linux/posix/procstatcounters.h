// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/cpucounters.h"

#include <string>
#include <vector>

namespace platform {

// Processor counters from the kernel's /proc/stat (proc(5)): the "cpuN" lines
// are the processors, the "cpu" line their sum and the last instance.
// The file stays open from the first read on and each read is one pread()
// of the whole text, as the kernel writes it afresh for each read from its
// start. A file that is replaced (renamed over, removed) is therefore not
// seen; one changed in place is.
class ProcStatCounters : public CpuCounters {
public:
    explicit ProcStatCounters(std::string path = "/proc/stat");
    ~ProcStatCounters() override;
    ProcStatCounters(const ProcStatCounters&) = delete;
    ProcStatCounters& operator=(const ProcStatCounters&) = delete;

    void read(std::vector<CpuTimes>& instances) override;

private:
    void load();
    [[noreturn]] void readFailed(int err);

    std::string m_path;
    int m_fd = -1; // opened again after a failed open or read
    // Reused between reads; grows until a read leaves room in it and never
    // shrinks, so a warm read allocates nothing.
    std::vector<char> m_buffer;
    std::size_t m_length = 0;
};

// Parses the text of /proc/stat into `instances` as CpuCounters::read does.
// `source` names the file in error messages.
void parseProcStat(const char* begin, const char* end, std::vector<CpuTimes>& instances, const std::string& source);

} // namespace platform

#pragma once

#include "platform/cpucounters.h"

#include <string>
#include <vector>

namespace platform {

// Processor counters from the kernel's /proc/stat (proc(5)): the "cpuN" lines
// are the processors, the "cpu" line their sum and the last instance.
class ProcStatCounters : public CpuCounters {
public:
    explicit ProcStatCounters(std::string path = "/proc/stat");

    void read(std::vector<CpuTimes>& instances) override;

private:
    void load();

    std::string m_path;
    // Reused between reads; grows to the file's size and never shrinks, so a
    // warm read allocates nothing.
    std::vector<char> m_buffer;
    std::size_t m_length = 0;
};

// Parses the text of /proc/stat into `instances` as CpuCounters::read does.
// `source` names the file in error messages.
void parseProcStat(const char* begin, const char* end, std::vector<CpuTimes>& instances, const std::string& source);

} // namespace platform

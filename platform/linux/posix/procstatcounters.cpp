// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/posix/procstatcounters.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kInitialBufferSize = 8192;
// user nice system idle: what every kernel since 2.4 writes.
constexpr int kRequiredFields = 4;
// user nice system idle iowait irq softirq steal; guest and guest_nice that
// may follow are already counted in user and nice.
constexpr int kSummedFields = 8;
// Far above any kernel's processor limit (NR_CPUS is at most 8192).
constexpr long long maxProcessor = 65535;

[[noreturn]] void parseError(const std::string& source, const std::string& detail) {
    throw std::runtime_error("Unable to parse the processor counters in " + source + ": " + detail);
}

struct CpuLine {
    int index = -1; // -1 for the aggregate "cpu" line
    CpuTimes times;
};

bool startsWith(const char* p, const char* end, const char* word) {
    std::size_t n = std::strlen(word);
    return static_cast<std::size_t>(end - p) >= n && std::memcmp(p, word, n) == 0;
}

const char* lineEnd(const char* p, const char* end) {
    const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    return nl ? static_cast<const char*>(nl) : end;
}

std::string lineName(const char* p, const char* eol) {
    const char* q = p;
    while (q < eol && *q != ' ')
        ++q;
    return std::string(p, q);
}

// Parses one line that starts with "cpu"; eol points at its '\n' or the end.
CpuLine parseCpuLine(const char* p, const char* eol, const char* end, const std::string& source) {
    CpuLine line;
    const char* q = p + 3;
    if (q < eol && *q >= '0' && *q <= '9') {
        long long index = 0;
        while (q < eol && *q >= '0' && *q <= '9') {
            index = index * 10 + (*q - '0');
            if (index > maxProcessor)
                parseError(source, "the \"" + lineName(p, eol) + "\" line has an impossible processor number");
            ++q;
        }
        line.index = static_cast<int>(index);
    }
    if (q == eol || *q != ' ')
        parseError(source, "the \"" + lineName(p, eol) + "\" line is not a processor line");
    if (eol == end)
        parseError(source, "the \"" + lineName(p, eol) + "\" line is cut short");

    int fields = 0;
    std::int64_t values[kSummedFields] = {};
    while (true) {
        while (q < eol && *q == ' ')
            ++q;
        if (q == eol)
            break;
        if (*q < '0' || *q > '9')
            parseError(source, "the \"" + lineName(p, eol) + "\" line holds something other than numbers");
        std::uint64_t v = 0;
        while (q < eol && *q >= '0' && *q <= '9') {
            v = v * 10 + static_cast<std::uint64_t>(*q - '0');
            // Ticks of 1/100 s overflow this only after billions of years.
            if (v > (std::uint64_t(1) << 60))
                parseError(source, "the \"" + lineName(p, eol) + "\" line holds a number out of range");
            ++q;
        }
        if (fields < kSummedFields)
            values[fields] = static_cast<std::int64_t>(v);
        ++fields;
    }
    if (fields < kRequiredFields)
        parseError(source, "the \"" + lineName(p, eol) + "\" line has " + std::to_string(fields) +
                               " values, at least " + std::to_string(kRequiredFields) + " expected");
    for (std::int64_t v : values)
        line.times.total += v;
    line.times.idle = values[3] + values[4];
    return line;
}

} // namespace

void parseProcStat(const char* begin, const char* end, std::vector<CpuTimes>& instances, const std::string& source) {
    bool sized = !instances.empty();
    if (!sized) {
        // The first read fixes the count: the highest processor number plus one,
        // and the aggregate after them.
        int highest = -1;
        for (const char* p = begin; p < end;) {
            const char* eol = lineEnd(p, end);
            if (startsWith(p, eol, "cpu")) {
                CpuLine line = parseCpuLine(p, eol, end, source);
                if (line.index > highest)
                    highest = line.index;
            }
            p = eol + 1;
        }
        instances.resize(static_cast<std::size_t>(highest + 2));
    }

    const std::size_t aggregate = instances.size() - 1;
    bool sawAggregate = false;
    for (const char* p = begin; p < end;) {
        const char* eol = lineEnd(p, end);
        if (startsWith(p, eol, "cpu")) {
            CpuLine line = parseCpuLine(p, eol, end, source);
            if (line.index < 0) {
                instances[aggregate] = line.times;
                sawAggregate = true;
            } else if (static_cast<std::size_t>(line.index) < aggregate) {
                instances[static_cast<std::size_t>(line.index)] = line.times;
            }
            // A processor that came online after the first read is left out.
        }
        p = eol + 1;
    }
    if (!sawAggregate) {
        if (!sized)
            instances.clear();
        parseError(source, "there is no \"cpu\" line");
    }
}

ProcStatCounters::ProcStatCounters(std::string path) : m_path(std::move(path)) {}

ProcStatCounters::~ProcStatCounters() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void ProcStatCounters::readFailed(int err) {
    throw std::runtime_error("Unable to read the processor counters from " + m_path + ": " + std::strerror(err));
}

void ProcStatCounters::load() {
    if (m_buffer.empty())
        m_buffer.resize(kInitialBufferSize);
    if (m_fd < 0) {
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            readFailed(errno);
    }
    // A read that fills the buffer may have been cut: the buffer grows and
    // the file is read again from its start.
    while (true) {
        const ssize_t got = ::pread(m_fd, m_buffer.data(), m_buffer.size(), 0);
        if (got < 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            ::close(m_fd);
            m_fd = -1;
            readFailed(err);
        }
        m_length = static_cast<std::size_t>(got);
        if (m_length < m_buffer.size())
            return;
        m_buffer.resize(m_buffer.size() * 2);
    }
}

void ProcStatCounters::read(std::vector<CpuTimes>& instances) {
    load();
    parseProcStat(m_buffer.data(), m_buffer.data() + m_length, instances, m_path);
}

std::unique_ptr<CpuCounters> makeCpuCounters() {
    return std::make_unique<ProcStatCounters>();
}

} // namespace platform

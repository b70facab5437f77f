// SPDX-License-Identifier: GPL-3.0-or-later

#include "cpumon/cpusampler.h"

#include <stdexcept>

namespace cpumon {

CpuSampler::CpuSampler(std::unique_ptr<platform::CpuCounters> counters) : m_counters(std::move(counters)) {
    if (!m_counters)
        m_counters = std::make_unique<platform::NullCpuCounters>();
}

int CpuSampler::cpuInstanceCount() {
    if (m_current.empty())
        refreshCpuCounters();
    return static_cast<int>(m_current.size());
}

void CpuSampler::refreshCpuCounters() {
    // Read into a scratch copy so that a failed read leaves both snapshots
    // as they were; copies and swaps between equal sizes allocate nothing.
    m_scratch = m_current;
    m_counters->read(m_scratch);
    if (m_scratch.empty())
        throw std::runtime_error("The processor counters list no processor");
    if (m_current.empty()) {
        m_current = m_scratch;
        m_previous = m_scratch;
        return;
    }
    m_previous.swap(m_current);
    m_current.swap(m_scratch);
}

double CpuSampler::cpuLoadFraction(int index) {
    if (m_current.empty())
        refreshCpuCounters();
    if (index < 0 || static_cast<std::size_t>(index) >= m_current.size())
        throw std::out_of_range("CPU index out of bounds");
    const platform::CpuTimes& now = m_current[static_cast<std::size_t>(index)];
    const platform::CpuTimes& before = m_previous[static_cast<std::size_t>(index)];
    std::int64_t elapsed = now.total - before.total;
    if (elapsed == 0)
        return 0.0;
    std::int64_t idle = now.idle - before.idle;
    return 1.0 - static_cast<double>(idle) / static_cast<double>(elapsed);
}

void CpuSampler::stopCpuCounters() {}

} // namespace cpumon

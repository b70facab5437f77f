#include "cpumon/cpuidlewaiter.h"

CpuIdleWaiter::CpuIdleWaiter(const CpuMeter::Services& services)
    : m_smallperiod([this] { m_meter.smallperiodTimer(); }), m_largeperiod([this] { m_meter.largeperiodTimer(); }),
      m_meter(services, m_smallperiod, m_largeperiod, m_view) {
    m_meter.FormCreate();
}

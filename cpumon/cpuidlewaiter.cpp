#include "cpumon/cpuidlewaiter.h"

CpuIdleWaiter::CpuIdleWaiter(const CpuMeter::Services& services)
    : m_smallPeriod([this] { m_meter.smallperiodTimer(); }), m_largePeriod([this] { m_meter.largeperiodTimer(); }),
      m_meter(services, m_smallPeriod, m_largePeriod, m_view) {
    m_meter.FormCreate();
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "cpumon/cpuidlewaiter.h"

CpuIdleWaiter::CpuIdleWaiter(const CpuMeter::Services& services)
    : m_smallPeriod([this] { m_meter.sampleTick(); }), m_largePeriod([this] { m_meter.testPeriodTick(); }),
      m_meter(services, m_smallPeriod, m_largePeriod, m_view) {
    m_meter.windowCreated();
}

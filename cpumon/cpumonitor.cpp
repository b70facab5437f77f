// SPDX-License-Identifier: GPL-3.0-or-later

#include "cpumon/cpumonitor.h"

CpuMonitor::CpuMonitor(const Settings& params, IdleTaskOwner& owner, Balloons& balloons, const Clock& clock,
                       ErrorReport& errors, std::unique_ptr<platform::CpuCounters> counters)
    : m_params(params), m_sampler(std::move(counters)), m_services{params, owner, m_sampler, balloons, clock, errors} {
    applyMeterSetting();
}

CpuMonitor::~CpuMonitor() {
    m_sampler.stopCpuCounters();
}

void CpuMonitor::applyMeterSetting() {
    if (m_params.idle_cpumeterenable) {
        if (!m_meterWindow) {
            m_meterWindow = std::make_unique<CpuMeterWindow>(m_services);
            m_meterWindow->meter().loadSampled = m_loadListener;
        }
        m_waiter.reset();
    } else {
        if (!m_waiter) {
            m_waiter = std::make_unique<CpuIdleWaiter>(m_services);
            m_waiter->meter().loadSampled = m_loadListener;
        }
        m_meterWindow.reset();
    }
}

void CpuMonitor::setLoadListener(std::function<void(std::optional<int>)> listener) {
    m_loadListener = std::move(listener);
    if (m_meterWindow)
        m_meterWindow->meter().loadSampled = m_loadListener;
    if (m_waiter)
        m_waiter->meter().loadSampled = m_loadListener;
}

IdleWait& CpuMonitor::idleWait() {
    if (m_meterWindow)
        return m_meterWindow->meter();
    return *m_waiter;
}

void CpuMonitor::showHideMeterClicked() {
    if (m_meterWindow)
        m_meterWindow->meter().showHideMeterClicked();
}

void CpuMonitor::updateLabels() {
    if (m_meterWindow)
        m_meterWindow->meter().updateLabels();
}

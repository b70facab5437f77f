#include "cpumon/cpumonitor.h"

CpuMonitor::CpuMonitor(const Tparams& params, IdleTaskOwner& owner, Balloons& balloons, const Clock& clock,
                       ErrorReport& errors, std::unique_ptr<platform::CpuCounters> counters)
    : m_sampler(std::move(counters)),
      m_services{params, owner, m_sampler, balloons, clock, errors} {
    if (params.idle_cpumeterenable)
        m_cpuform = std::make_unique<Tcpuform>(m_services);
    else
        m_waiter = std::make_unique<CpuIdleWaiter>(m_services);
}

CpuMonitor::~CpuMonitor() { m_sampler.stopcpucounters(); }

IdleWait& CpuMonitor::idlewait() {
    if (m_cpuform)
        return m_cpuform->meter();
    return *m_waiter;
}

void CpuMonitor::ShowhideCPUmeter2Click() {
    if (m_cpuform)
        m_cpuform->meter().ShowhideCPUmeter2Click();
}

void CpuMonitor::updatelabels() {
    if (m_cpuform)
        m_cpuform->meter().updatelabels();
}

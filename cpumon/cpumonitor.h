#pragma once

#include "cpumon/cpuform.h"
#include "cpumon/cpuidlewaiter.h"

#include <memory>

// The CPU idle monitor as the main window holds it: created in the start-up
// sequence after the settings are loaded; with `idle_cpumeterenable` the
// meter window (hidden), without it the windowless idle waiter. Either way
// idlewait() is what the scheduler waits on.
//
//     m_cpumonitor = std::make_unique<CpuMonitor>(params, scheduler, balloons, clock, errors);
//     scheduler.setidlewait(&m_cpumonitor->idlewait());
//     ShowhideCPUmeter2->setEnabled(m_cpumonitor->cpuform() != nullptr);
//     // menu item: m_cpumonitor->ShowhideCPUmeter2Click();
//     // updatepowerlabels: m_cpumonitor->updatelabels();
class CpuMonitor {
public:
    CpuMonitor(const Tparams& params, IdleTaskOwner& owner, Balloons& balloons, const Clock& clock,
               ErrorReport& errors, std::unique_ptr<platform::CpuCounters> counters = platform::makeCpuCounters());
    ~CpuMonitor();

    IdleWait& idlewait();
    // The meter window, or none when it is switched off.
    Tcpuform* cpuform() { return m_cpuform.get(); }
    // The tray menu command; nothing without the window.
    void ShowhideCPUmeter2Click();
    // lperiod and lthreshold from the settings, when the window exists.
    void updatelabels();

private:
    cpumon::CpuSampler m_sampler;
    CpuMeter::Services m_services;
    std::unique_ptr<Tcpuform> m_cpuform;
    std::unique_ptr<CpuIdleWaiter> m_waiter;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/qtintervaltimer.h"
#include "cpumon/cpumeter.h"

// The idle waiter for when the meter window is switched off
// (`idle_cpumeterenable` false): the meter's own sampling and test-period
// rule, balloon included, with no window.
class CpuIdleWaiter : public IdleWait {
public:
    explicit CpuIdleWaiter(const CpuMeter::Services& services);

    void startIdleWait() override { m_meter.startIdleWait(); }
    void stopIdleWait() override { m_meter.stopIdleWait(); }

    CpuMeter& meter() { return m_meter; }

private:
    HiddenMeterView m_view;
    QtIntervalTimer m_smallPeriod;
    QtIntervalTimer m_largePeriod;
    CpuMeter m_meter;
};

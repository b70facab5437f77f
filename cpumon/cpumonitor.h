// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cpumon/cpuidlewaiter.h"
#include "cpumon/cpumeterwindow.h"

#include <memory>

// The CPU idle monitor as the main window holds it: with
// `idle_cpumeterenable` the meter window (hidden), without it the windowless
// idle waiter. It is the scheduler's idle wait itself and passes each call
// on to the one it holds, so it can be made before the settings are read
// (the waiter, at the program's start) and be given its window once they
// are (the main window's start-up) without the scheduler noticing: a task
// that waits for idle has a waiter whatever step of the start-up failed.
// The tray program wires it in (app/trayprogram.cpp).
class CpuMonitor : public IdleWait {
public:
    CpuMonitor(const Settings& params, IdleTaskOwner& owner, Balloons& balloons, const Clock& clock,
               ErrorReport& errors, std::unique_ptr<platform::CpuCounters> counters = platform::makeCpuCounters());
    ~CpuMonitor() override;

    // The window when `idle_cpumeterenable` is set now, else the waiter;
    // called while no task waits for idle (a wait in progress would be
    // dropped).
    void applyMeterSetting();

    // What the scheduler waits on: the window's meter or the waiter.
    IdleWait& idleWait();
    void startIdleWait() override { idleWait().startIdleWait(); }
    void stopIdleWait() override { idleWait().stopIdleWait(); }
    void showEventWait(const QString& awaited) override { idleWait().showEventWait(awaited); }
    void hideEventWait() override { idleWait().hideEventWait(); }

    // The meter window, or none when it is switched off.
    CpuMeterWindow* meterWindow() { return m_meterWindow.get(); }
    // The tray menu command; nothing without the window.
    void showHideMeterClicked(); // "Show/hide CPU meter" menu item (ShowhideCPUmeter2Click)
    // lperiod and lthreshold from the settings, when the window exists.
    void updateLabels();

    // Told the load of each sample of the meter or the waiter, and none
    // when it stops sampling.
    void setLoadListener(std::function<void(std::optional<int>)> listener);

private:
    const Settings& m_params;
    cpumon::CpuSampler m_sampler;
    CpuMeter::Services m_services;
    std::unique_ptr<CpuMeterWindow> m_meterWindow;
    std::unique_ptr<CpuIdleWaiter> m_waiter;
    std::function<void(std::optional<int>)> m_loadListener;
};

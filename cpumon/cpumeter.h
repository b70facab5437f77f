// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/balloons.h"
#include "core/clock.h"
#include "core/intervaltimer.h"
#include "core/settings.h"
#include "cpumon/cpumeterview.h"
#include "cpumon/cpusampler.h"
#include "cpumon/errorreport.h"
#include "scheduler/idlewait.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The CPU meter's behaviour: samples the total load every
// `idle_checkinterval` seconds and, at the end of every `idle_testperiod`,
// shows the period's average and peak and releases a task that waits for an
// idle CPU. The same object, given a HiddenMeterView, is the windowless idle
// waiter used when the meter window is switched off.
class CpuMeter : public IdleWait {
public:
    // What the meter uses from the rest of the program.
    struct Services {
        const Settings& params;
        IdleTaskOwner& owner;
        cpumon::CpuSampler& sampler;
        Balloons& balloons;
        const Clock& clock;
        ErrorReport& errors;
    };

    CpuMeter(const Services& services, IntervalTimer& smallPeriod, IntervalTimer& largePeriod, CpuMeterView& view);

    // Interval set-up of the window's creation; lthreshold from the settings.
    void windowCreated(); // the window built (FormCreate)

    void sampleTick();     // one sample interval over (smallperiodTimer)
    void testPeriodTick(); // one test period over (largeperiodTimer)

    void startIdleWait() override;
    void stopIdleWait() override;
    void showEventWait(const QString& awaited) override;
    void hideEventWait() override;

    void runNowClicked();        // ">" button, run now (brunnowClick)
    void cancelClicked();        // "x" button, cancel the task (bcancelClick)
    void closeClicked();         // "close" button (bcloseClick)
    void windowClosed();         // the window closed (FormClose)
    void windowDoubleClicked();  // the window double-clicked (FormDblClick)
    void showHideMeterClicked(); // "Show/hide CPU meter" menu item (ShowhideCPUmeter2Click)

    // lperiod and lthreshold rewritten from the settings (the main window's
    // label refresh); running timers keep their intervals.
    void updateLabels();

    const std::vector<int>& cpuSamples() const { return m_cpuSamples; }

    // Told the load of each sample, in per cent, and none once the meter
    // stops sampling (the end of a wait or of a showing from the menu).
    std::function<void(std::optional<int>)> loadSampled;

private:
    void setIntervals();
    void startSampling();
    void resetFigures();
    void stopTimers();
    // The timers stopped for good: loadSampled told so.
    void stopSampling();
    void showTaskButtons();
    void reportFailure(const char* message);

    Services m_services;
    IntervalTimer& m_smallPeriod;
    IntervalTimer& m_largePeriod;
    CpuMeterView& m_view;
    std::vector<int> m_cpuSamples;
    // The run-now and cancel buttons show for a task that waits for an
    // event (showEventWait), not for an idle CPU.
    bool m_eventWait = false;
    bool m_sampling = false; // the sample and test-period timers run
    // A sampler failure is reported once until a sample succeeds again, not
    // at every tick.
    bool m_failureReported = false;
    bool m_loadTold = false; // loadSampled was told a load since sampling began
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a CPU meter needs around it, built from fakes, with the default
// settings of the idle check (sample 1 s, period 20 s, threshold 5, Avg).

#include "cpumon/cpumeter.h"
#include "tests/fakes/fakecpucounters.h"
#include "tests/fakes/fakecpumeter.h"
#include "tests/fakes/fakescheduler.h"

inline Settings meterParams() {
    Settings p;
    p.idle_maxcpu = 5;
    p.idle_mode = 0;
    p.idle_testperiod = 20;
    p.idle_checkinterval = 1;
    p.idle_cpumeterenable = true;
    return p;
}

struct MeterSurroundings {
    Settings params = meterParams();
    FakeIdleTaskOwner owner;
    FakeCpuCounters* counters = new FakeCpuCounters;
    cpumon::CpuSampler sampler{std::unique_ptr<platform::CpuCounters>(counters)};
    RecordingBalloons balloons;
    SteppingClock clock;
    FakeErrorReport errors;

    MeterSurroundings() { clock.moment = 46000.5; }

    CpuMeter::Services services() { return {params, owner, sampler, balloons, clock, errors}; }
};

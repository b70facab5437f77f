// SPDX-License-Identifier: GPL-3.0-or-later

#include "cpumon/cpumeter.h"

#include "cpumon/meterarithmetic.h"
#include "scheduler/scheduler.h"

#include <QCoreApplication>

#include <exception>
#include <utility>

namespace {
const QString kUnset = QStringLiteral("x%");
} // namespace

CpuMeter::CpuMeter(const Services& services, IntervalTimer& smallPeriod, IntervalTimer& largePeriod, CpuMeterView& view)
    : m_services(services), m_smallPeriod(smallPeriod), m_largePeriod(largePeriod), m_view(view) {
    m_cpuSamples.reserve(64);
}

void CpuMeter::windowCreated() {
    setIntervals();
    m_view.setLabel(CpuMeterView::Threshold, cpumon::thresholdText(m_services.params));
}

void CpuMeter::setIntervals() {
    m_largePeriod.setInterval(cpumon::intervalMs(m_services.params.idle_testperiod));
    m_smallPeriod.setInterval(cpumon::intervalMs(m_services.params.idle_checkinterval));
}

void CpuMeter::reportFailure(const char* message) {
    if (m_failureReported)
        return;
    m_failureReported = true; // before the report: its message box runs a nested loop
    m_services.errors.showError(QString::fromUtf8(message));
}

void CpuMeter::sampleTick() {
    int v = 0;
    try {
        int n = m_services.sampler.cpuInstanceCount();
        m_services.sampler.refreshCpuCounters();
        v = cpumon::loadPercent(m_services.sampler.cpuLoadFraction(n - 1));
    } catch (const std::exception& e) {
        reportFailure(e.what());
        return;
    }
    m_failureReported = false;
    m_cpuSamples.push_back(v);
    m_view.setLabel(CpuMeterView::Current, QString::number(v) + QStringLiteral("%"));
    if (loadSampled) {
        m_loadTold = true;
        loadSampled(v);
    }
}

void CpuMeter::testPeriodTick() {
    if (m_cpuSamples.empty())
        return;
    stopTimers();
    cpumon::PeriodFigures figures = cpumon::periodFigures(m_cpuSamples);
    m_cpuSamples.clear();
    m_view.setLabel(CpuMeterView::Average, QString::number(figures.average) + QStringLiteral("%"));
    m_view.setLabel(CpuMeterView::Peak, QString::number(figures.peak) + QStringLiteral("%"));

    if (m_services.owner.waitsForIdle() &&
        cpumon::comparedValue(m_services.params, figures) < m_services.params.idle_maxcpu) {
        m_services.balloons.showBalloon(
            QCoreApplication::translate("CpuMeter", "ZOL Timer execution (cpuidle handler)."),
            executionBalloonText(m_services.owner.scheduledTask(), m_services.clock.now()), 3000,
            BalloonKind::TaskReleased);
        m_services.owner.processScheduledExecution();
        return;
    }
    m_sampling = true;
    m_largePeriod.start();
    m_smallPeriod.start();
}

void CpuMeter::startSampling() {
    m_sampling = true;
    m_largePeriod.start();
    m_smallPeriod.start();
    // Without this the first sample would cover the time since whatever
    // refresh came last (minutes ago, or a moment ago at program start, which
    // reads 0%) instead of one sample interval, and bias the period's figures.
    try {
        m_services.sampler.refreshCpuCounters();
    } catch (const std::exception& e) {
        reportFailure(e.what());
    }
}

void CpuMeter::resetFigures() {
    m_view.setLabel(CpuMeterView::Peak, kUnset);
    m_view.setLabel(CpuMeterView::Average, kUnset);
}

void CpuMeter::stopTimers() {
    m_sampling = false;
    m_largePeriod.stop();
    m_smallPeriod.stop();
}

void CpuMeter::stopSampling() {
    stopTimers();
    if (m_loadTold && loadSampled)
        loadSampled(std::nullopt);
    m_loadTold = false;
}

void CpuMeter::startIdleWait() {
    stopTimers();
    m_cpuSamples.clear();
    resetFigures();
    setIntervals();
    updateLabels();
    startSampling();
    if (m_view.height() < 70)
        m_view.setMeterHeight(m_view.height() * 2);
    m_view.showMeter();
    showTaskButtons();
    m_view.setWaitHint(QCoreApplication::translate("CpuMeter", "waiting for CPU idle state"));
}

void CpuMeter::showTaskButtons() {
    const QString& command = m_services.owner.scheduledTask().command;
    m_view.showTaskButtons(QCoreApplication::translate("CpuMeter", "Run now ") + command,
                           QCoreApplication::translate("CpuMeter", "Don't run ") + command);
}

void CpuMeter::stopIdleWait() {
    stopSampling();
    resetFigures();
    m_view.hideTaskButtons();
    m_view.hideMeter();
    m_view.setWaitHint({});
}

// The meter as it is when the moment of a task that waits for idle comes,
// without its sampling: the wait is the event's.
void CpuMeter::showEventWait(const QString& awaited) {
    m_view.setWaitHint(awaited);
    if (std::exchange(m_eventWait, true))
        return;
    if (m_view.height() < 70)
        m_view.setMeterHeight(m_view.height() * 2);
    m_view.showMeter();
    showTaskButtons();
}

void CpuMeter::hideEventWait() {
    if (!std::exchange(m_eventWait, false))
        return;
    m_view.hideTaskButtons();
    m_view.setWaitHint({});
    // A meter the user watches stays; one shown for the wait goes.
    if (!m_sampling)
        m_view.hideMeter();
}

void CpuMeter::runNowClicked() {
    // The button only shows while a task waits; a click that arrives after
    // the wait ended must not run a cleared task.
    if (!m_services.owner.waitsForIdle() && !m_eventWait)
        return;
    stopSampling();
    m_services.owner.scheduledTask().disablewarning = true;
    m_services.owner.processScheduledExecution();
}

void CpuMeter::cancelClicked() {
    if (!m_services.owner.waitsForIdle() && !m_eventWait)
        return;
    m_services.owner.disableTimer();
}

void CpuMeter::closeClicked() {
    m_view.hideMeter();
}

void CpuMeter::windowClosed() {
    m_cpuSamples.clear();
}

void CpuMeter::windowDoubleClicked() {
    int h = m_view.height();
    m_view.setMeterHeight(h > 70 ? h / 2 : h * 2);
}

void CpuMeter::showHideMeterClicked() {
    if (!m_services.params.idle_cpumeterenable)
        return;
    bool waiting = m_services.owner.waitsForIdle();
    if (m_view.isMeterVisible()) {
        m_view.hideMeter();
        if (!waiting) {
            m_cpuSamples.clear();
            resetFigures();
            stopSampling();
        }
        return;
    }
    m_view.showMeter();
    if (!waiting) {
        setIntervals();
        m_view.setLabel(CpuMeterView::Period, cpumon::periodText(m_services.params));
        startSampling();
    }
}

void CpuMeter::updateLabels() {
    m_view.setLabel(CpuMeterView::Period, cpumon::periodText(m_services.params));
    m_view.setLabel(CpuMeterView::Threshold, cpumon::thresholdText(m_services.params));
}

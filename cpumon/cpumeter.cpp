#include "cpumon/cpumeter.h"

#include "cpumon/meterarithmetic.h"
#include "scheduler/scheduler.h"

#include <exception>

namespace {
const QString unset = QStringLiteral("x%");
} // namespace

CpuMeter::CpuMeter(const Services& services, IntervalTimer& smallperiod, IntervalTimer& largeperiod,
                   CpuMeterView& view)
    : m_s(services), m_smallperiod(smallperiod), m_largeperiod(largeperiod), m_view(view) {
    m_cpusamples.reserve(64);
}

void CpuMeter::FormCreate() {
    setintervals();
    m_view.setlabel(CpuMeterView::threshold, cpumon::thresholdtext(m_s.params));
}

void CpuMeter::setintervals() {
    m_largeperiod.setinterval(cpumon::intervalms(m_s.params.idle_testperiod));
    m_smallperiod.setinterval(cpumon::intervalms(m_s.params.idle_checkinterval));
}

void CpuMeter::reportfailure(const char* message) {
    if (m_failurereported)
        return;
    m_failurereported = true; // before the report: its message box runs a nested loop
    m_s.errors.showerror(QString::fromUtf8(message));
}

void CpuMeter::smallperiodTimer() {
    int v = 0;
    try {
        int n = m_s.sampler.cpuinstancecount();
        m_s.sampler.refreshcpucounters();
        v = cpumon::loadpercent(m_s.sampler.cpuloadfraction(n - 1));
    } catch (const std::exception& e) {
        reportfailure(e.what());
        return;
    }
    m_failurereported = false;
    m_cpusamples.push_back(v);
    m_view.setlabel(CpuMeterView::current, QString::number(v) + QStringLiteral("%"));
}

void CpuMeter::largeperiodTimer() {
    if (m_cpusamples.empty())
        return;
    stoptimers();
    cpumon::PeriodFigures figures = cpumon::periodfigures(m_cpusamples);
    m_cpusamples.clear();
    m_view.setlabel(CpuMeterView::average, QString::number(figures.average) + QStringLiteral("%"));
    m_view.setlabel(CpuMeterView::peak, QString::number(figures.peak) + QStringLiteral("%"));

    if (m_s.owner.waitsforidle() && cpumon::comparedvalue(m_s.params, figures) < m_s.params.idle_maxcpu) {
        m_s.balloons.showballoon(QStringLiteral("ZOL Timer execution (cpuidle handler)."),
                                 executionballoontext(m_s.owner.timerinfo(), m_s.clock.now()), 3000);
        m_s.owner.processscheduledexecution();
        return;
    }
    m_largeperiod.start();
    m_smallperiod.start();
}

void CpuMeter::startsampling() {
    m_largeperiod.start();
    m_smallperiod.start();
    // Without this the first sample would cover the time since whatever
    // refresh came last (minutes ago, or a moment ago at program start, which
    // reads 0%) instead of one sample interval, and bias the period's figures.
    try {
        m_s.sampler.refreshcpucounters();
    } catch (const std::exception& e) {
        reportfailure(e.what());
    }
}

void CpuMeter::resetfigures() {
    m_view.setlabel(CpuMeterView::peak, unset);
    m_view.setlabel(CpuMeterView::average, unset);
}

void CpuMeter::stoptimers() {
    m_largeperiod.stop();
    m_smallperiod.stop();
}

void CpuMeter::startidlewait() {
    stoptimers();
    m_cpusamples.clear();
    resetfigures();
    setintervals();
    updatelabels();
    startsampling();
    if (m_view.height() < 70)
        m_view.setheight(m_view.height() * 2);
    m_view.showmeter();
    const QString& command = m_s.owner.timerinfo().command;
    m_view.showtaskbuttons(QStringLiteral("Run now ") + command, QStringLiteral("Don't run ") + command);
}

void CpuMeter::stopidlewait() {
    stoptimers();
    resetfigures();
    m_view.hidetaskbuttons();
    m_view.hidemeter();
}

void CpuMeter::brunnowClick() {
    // The button only shows while a task waits; a click that arrives after
    // the wait ended must not run a cleared task.
    if (!m_s.owner.waitsforidle())
        return;
    stoptimers();
    m_s.owner.timerinfo().disablewarning = true;
    m_s.owner.processscheduledexecution();
}

void CpuMeter::bcancelClick() {
    if (!m_s.owner.waitsforidle())
        return;
    m_s.owner.disabletimer();
}

void CpuMeter::bcloseClick() { m_view.hidemeter(); }

void CpuMeter::FormClose() { m_cpusamples.clear(); }

void CpuMeter::FormDblClick() {
    int h = m_view.height();
    m_view.setheight(h > 70 ? h / 2 : h * 2);
}

void CpuMeter::ShowhideCPUmeter2Click() {
    if (!m_s.params.idle_cpumeterenable)
        return;
    bool waiting = m_s.owner.waitsforidle();
    if (m_view.isvisible()) {
        m_view.hidemeter();
        if (!waiting) {
            m_cpusamples.clear();
            resetfigures();
            stoptimers();
        }
        return;
    }
    m_view.showmeter();
    if (!waiting) {
        setintervals();
        m_view.setlabel(CpuMeterView::period, cpumon::periodtext(m_s.params));
        startsampling();
    }
}

void CpuMeter::updatelabels() {
    m_view.setlabel(CpuMeterView::period, cpumon::periodtext(m_s.params));
    m_view.setlabel(CpuMeterView::threshold, cpumon::thresholdtext(m_s.params));
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "control/programcontrol.h"

#include <functional>

class BatteryMonitor;
class Clock;
class PowerActions;
class PowerPlans;
class Scheduler;
struct Settings;

// What a controller outside the program gets of the tray program, on the
// tray program's own objects: the engine's task, the battery display's
// status, the favourite plans and the CPU meter's samples; each change is
// signalled once, when it happens.
class TrayControl : public ProgramControl {
    Q_OBJECT
public:
    struct Parts {
        Scheduler& scheduler;
        const Clock& clock;
        PowerActions& actions; // not interactive: the remote pages' and the scripts' way
        BatteryMonitor& battery;
        PowerPlans& plans;
        const Settings& params;
        std::function<void()> saveSettings;
        QString executable; // this program's, for runAndReport's "zol <verb>"
    };
    explicit TrayControl(const Parts& parts, QObject* parent = nullptr);
    ~TrayControl() override;

    // The plan names and the active plan read again: after the settings
    // were loaded or changed.
    void refreshPlans();
    // The CPU meter's sample, or none when it stopped sampling.
    void setCpuLoad(std::optional<int> load);

    TaskSnapshot task() const override { return m_task; }
    BatterySnapshot battery() const override { return m_battery; }
    QString activePlan() const override { return m_activePlan; }
    QStringList plans() const override { return m_plans; }
    std::optional<double> cpuLoad() const override { return m_cpuLoad; }

    bool run(const QString& verb) override;
    void runAndReport(const QString& verb, RunReport done) override;
    ScheduleOutcome schedule(const ScheduleRequest& request) override;
    bool cancel() override;
    void switchPlan(int slot) override;

private:
    void refreshTask();
    void refreshBattery();
    void refreshActivePlan();

    Parts m_parts;
    TaskSnapshot m_task;
    BatterySnapshot m_battery;
    QString m_activePlan;
    QStringList m_plans;
    std::optional<double> m_cpuLoad;
    // Inside schedule(): the armed task it replaces is cleared first, which
    // is no change a controller is told of.
    bool m_replacing = false;
};

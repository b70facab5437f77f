// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "control/scheduleoptions.h"
#include "platform/battery.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The one scheduled task's state as a controller sees it: "none", "armed"
// (waiting for its moment), "waiting" (due, waiting for an idle CPU),
// "confirming" (its confirmation window is open).
enum class TaskState { None, Armed, Waiting, Confirming };
const char* taskStateName(TaskState state);

struct TaskSnapshot {
    TaskState state = TaskState::None;
    QString command;       // as stored (timer_command); empty with no task
    double dayCount = 0.0; // the local wall-clock moment (core/daycount.h); 0 with no task
    qint64 moment = 0;     // the same moment in seconds since the epoch; 0 with no task

    bool operator==(const TaskSnapshot&) const = default;
};

// The power status as the battery panel reads it, in the words a controller
// shows.
struct BatterySnapshot {
    bool present = false;    // the system reports a battery
    int percentage = -1;     // 0..100, -1 unknown
    QString state;           // "charging", "discharging", "not charging" or "unknown"
    QString source;          // the power source: "mains", "battery" or "unknown"
    qint64 secondsLeft = -1; // until empty on battery, -1 unknown

    bool operator==(const BatterySnapshot&) const = default;
};
BatterySnapshot batterySnapshot(const platform::PowerStatus& status);

// The seconds since the epoch of a day count's local wall-clock moment, and
// back (a moment the clock skips is taken as the zone's rules read it).
qint64 dayCountEpochSecs(double dayCount);
double epochSecsDayCount(qint64 secs);

// What a controller outside the program (the session bus service, the home
// automation link) gets of it: the state of the task, the battery, the
// plans and the CPU meter, a signal when each changes (never on a timer),
// and what the tray menu offers: a power command run as the menu runs it
// (not interactive: no password is asked, as for a script), the task armed
// as the timer dialog arms it, cancelled as "Stop Timer" does, a favourite
// plan switched as its button does. The tray program implements it on its
// own objects (app/traycontrol.h); tests use fakes.
class ProgramControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual TaskSnapshot task() const = 0;
    virtual BatterySnapshot battery() const = 0;
    // The favourite plan whose profile is active (its name, pp_1..pp_3);
    // empty when none is, or the plans are switched off.
    virtual QString activePlan() const = 0;
    // The favourite plans' names, pp_1..pp_3 in their order; empty when
    // the plans are switched off (pp_disable).
    virtual QStringList plans() const = 0;
    // The CPU load of the meter's last sample, in per cent; none while the
    // meter does not sample.
    virtual std::optional<double> cpuLoad() const = 0;

    // One of the power command table's verbs (power/powercommands.h), as
    // its menu item runs it; false, and nothing done, for any other word.
    virtual bool run(const QString& verb) = 0;
    // The same, told once the system answered: `done` learns whether `verb`
    // is one of the table's and why the system refused it (empty: it did
    // not, or the service is absent). By default as run(), which tells no
    // refusal; the tray program runs it as the timer does ("zol <verb>")
    // and tells how that ended.
    using RunReport = std::function<void(bool known, const QString& refusal)>;
    virtual void runAndReport(const QString& verb, RunReport done) { done(run(verb), {}); }
    // Arms the task, replacing one that is armed, and saves it as the timer
    // dialog's task is stored, so that a restart resumes it. An error leaves
    // everything as it was.
    virtual ScheduleOutcome schedule(const ScheduleRequest& request) = 0;
    // Ends an armed or waiting task as "Stop Timer" does; false when there
    // was none.
    virtual bool cancel() = 0;
    // Favourite plan 0..2, as its button.
    virtual void switchPlan(int slot) = 0;

signals:
    void taskChanged();
    void batteryChanged();
    void activePlanChanged();
    void plansChanged();
    void cpuLoadChanged();
};

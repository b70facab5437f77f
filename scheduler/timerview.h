// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scheduler/remainingtime.h"
#include "scheduler/tasktrigger.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

// What the timer dialog's controls hold, read and written as one value.
struct TimerFields {
    QString command;          // timer_action
    int warning = 15;         // timer_warning, in seconds
    Countdown countdown;      // timer_days, timer_hours, timer_minutes, timer_seconds
    QDate date;               // timer_date
    QTime time;               // timer_time
    bool waitIdle = false;    // timer_waitidle
    bool execDelayed = false; // timer_execdelayed
    // "Then wait for": the choice beside timer_waitidle (its CPU idle is
    // that box) and the parameter of each choice.
    TaskTrigger waitFor = TaskTrigger::Nothing; // timer_waitfor
    int awayMinutes = 30;                       // the user away, minutes
    QString process;                            // a process: its name, its pid or "name (pid)"
    int batteryPercent = 10;                    // the battery at or below
    int networkKibps = 10;                      // the network below, KiB/s
    int networkMinutes = 5;                     // for, minutes
};

// The timer dialog's window as its behaviour drives it.
class TimerView {
public:
    virtual ~TimerView() = default;

    // The command lines offered in timer_action's list.
    virtual void setCommands(const QStringList& commands) = 0;
    // The user's processes offered in the process list ("name (pid)").
    virtual void setProcesses(const QStringList& processes) = 0;
    // The controls' values; a spin box's value is within its range.
    virtual TimerFields fields() const = 0;
    // Writes the controls whose value differs, without reporting the writes
    // as a user's edits; a control left as it was keeps its cursor.
    virtual void setFields(const TimerFields& fields) = 0;

    // `timerconfig`, `bstart` and `bstop`.
    virtual void setPending(bool pending) = 0;
    virtual void setStatus(const QString& text) = 0;
    virtual void bringToFront() = 0;
    virtual void closeDialog() = 0;
};

// What the timer dialog asks of the user and the desktop.
class TimerPrompts {
public:
    virtual ~TimerPrompts() = default;
    // A plain message box captioned with the application title.
    virtual void message(const QString& text) = 0;
    // The open-file dialog for a program; the chosen full path, or empty.
    virtual QString findProgram() = 0; // findexe
    virtual void openHelp(const QString& topic) = 0;
};

#pragma once

// Fakes for the scheduler's engine and dialogs: the clock, balloons,
// launcher, confirmation, timer pictures, idle waiter, and the dialog's view
// and prompts. Each records what it was asked.

#include "core/balloons.h"
#include "core/clock.h"
#include "core/daycount.h"
#include "scheduler/idlewait.h"
#include "scheduler/programrunner.h"
#include "scheduler/taskconfirmation.h"
#include "scheduler/timerlogic.h"
#include "scheduler/timerview.h"
#include "scheduler/timerimages.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>

class SteppingClock : public Clock {
public:
    double now() const override { return moment; }
    void set(const QDate& date, const QTime& time) { moment = todaycount(date, time); }
    void advance(double seconds) { moment += seconds / 86400.0; }
    double moment = 0.0;
};

class RecordingBalloons : public Balloons {
public:
    void showballoon(const QString& title, const QString& text, int timeoutms) override {
        titles.append(title);
        texts.append(text);
        timeouts.append(timeoutms);
    }
    QStringList titles, texts;
    QList<int> timeouts;
};

class RecordingRunner : public ProgramRunner {
public:
    void runprogram(const QString& commandline) override { started.append(commandline); }
    QStringList started;
};

class AnsweringConfirmation : public TaskConfirmation {
public:
    bool confirmtask(const ScheduledTask& task) override {
        asked.append(task.command);
        if (during)
            during();
        return answer;
    }
    bool answer = true;
    QStringList asked;
    // Runs while the confirmation is "open", as the nested modal loop would.
    std::function<void()> during;
};

class RecordingTimerImages : public TimerImages {
public:
    void settimerstatusvisible(bool visible) override { statusvisible = visible; }
    void settimerhint(const QString& text) override { hint = text; }
    bool statusvisible = false;
    QString hint;
};

class RecordingIdleWait : public IdleWait {
public:
    void startidlewait() override { ++starts; }
    void stopidlewait() override { ++stops; }
    int starts = 0;
    int stops = 0;
};

// Behaves as the dialog's controls do: spin boxes clamp to their ranges and
// report a changed value to timer_minutesChange; pickers written by the
// dialog report nothing.
class FakeTimerView : public TimerView {
public:
    void setactionitems(const QStringList& list) override { items = list; }
    QString actiontext() const override { return action; }
    void setactiontext(const QString& text) override { action = text; }
    int warning() const override { return fields[0]; }
    void setwarning(int seconds) override { setfield(0, seconds); }
    int days() const override { return fields[1]; }
    int hours() const override { return fields[2]; }
    int minutes() const override { return fields[3]; }
    int seconds() const override { return fields[4]; }
    void setcountdown(int d, int h, int m, int s) override {
        setfield(1, d);
        setfield(2, h);
        setfield(3, m);
        setfield(4, s);
    }
    QDate pickerdate() const override { return date; }
    QTime pickertime() const override { return time; }
    void setpickers(const QDate& d, const QTime& t) override {
        date = d;
        time = t;
    }
    bool waitidle() const override { return waitidlechecked; }
    void setwaitidle(bool checked) override { waitidlechecked = checked; }
    bool execdelayed() const override { return execdelayedchecked; }
    void setexecdelayed(bool checked) override { execdelayedchecked = checked; }
    void setpending(bool p) override {
        pending = p;
        pendingset = true;
    }
    void setstatus(const QString& text) override { status = text; }
    void bringtofront() override { ++broughttofront; }
    void closeform() override { closed = true; }

    // The user's own edits.
    void userfield(int index, int value) { setfield(index, value); }
    void userpickers(const QDate& d, const QTime& t) {
        behaviour->timer_dateEnter();
        setpickers(d, t);
        behaviour->timer_dateChange();
        behaviour->timer_dateExit();
    }

    TimerLogic* behaviour = nullptr;
    QStringList items;
    QString action;
    // warning, days, hours, minutes, seconds
    int fields[5] = {15, 0, 0, 0, 0};
    QDate date;
    QTime time;
    bool waitidlechecked = false;
    bool execdelayedchecked = false;
    bool pending = false;
    bool pendingset = false;
    QString status = QStringLiteral("Waiting for your commands....");
    int broughttofront = 0;
    bool closed = false;

private:
    void setfield(int index, int value) {
        static const int maxima[5] = {9999999, 9999999, 23, 59, 59};
        value = std::clamp(value, 0, maxima[index]);
        if (fields[index] == value)
            return;
        fields[index] = value;
        if (behaviour)
            behaviour->timer_minutesChange();
    }
};

class RecordingPrompts : public TimerPrompts {
public:
    void message(const QString& text) override { messages.append(text); }
    QString findexe() override { return picked; }
    void openhelp(const QString& topic) override { helptopics.append(topic); }
    QStringList messages;
    QString picked;
    QStringList helptopics;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Fakes for the scheduler's engine and dialogs: the clock, balloons,
// launcher, confirmation, timer pictures, idle waiter and the dialog's
// prompts. Each records what it was asked.

#include "core/balloons.h"
#include "core/clock.h"
#include "core/daycount.h"
#include "scheduler/idlewait.h"
#include "scheduler/programrunner.h"
#include "scheduler/taskconfirmation.h"
#include "scheduler/timerimages.h"
#include "scheduler/timerview.h"

#include <QList>
#include <QStringList>

#include <functional>

class SteppingClock : public Clock {
public:
    double now() const override { return moment; }
    void set(const QDate& date, const QTime& time) { moment = toDayCount(date, time); }
    void advance(double seconds) { moment += seconds / 86400.0; }
    double moment = 0.0;
};

class RecordingBalloons : public Balloons {
public:
    void showBalloon(const QString& title, const QString& text, int timeoutMs, BalloonKind kind) override {
        titles.append(title);
        texts.append(text);
        timeouts.append(timeoutMs);
        kinds.append(kind);
    }
    QStringList titles, texts;
    QList<int> timeouts;
    QList<BalloonKind> kinds;
};

class RecordingRunner : public ProgramRunner {
public:
    void runProgram(const QString& commandLine) override { started.append(commandLine); }
    QStringList started;
};

class AnsweringConfirmation : public TaskConfirmation {
public:
    bool confirmTask(const ScheduledTask& task) override {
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
    void setTimerStatusVisible(bool visible) override { statusVisible = visible; }
    void setTimerHint(const QString& text) override { hint = text; }
    bool statusVisible = false;
    QString hint;
};

class RecordingIdleWait : public IdleWait {
public:
    void startIdleWait() override { ++starts; }
    void stopIdleWait() override { ++stops; }
    int starts = 0;
    int stops = 0;
};

class RecordingPrompts : public TimerPrompts {
public:
    void message(const QString& text) override { messages.append(text); }
    QString findProgram() override { return picked; }
    void openHelp(const QString& topic) override { helpTopics.append(topic); }
    QStringList messages;
    QString picked;
    QStringList helpTopics;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Fakes for the CPU meter's behaviour: its window, the task's
// owner and the error report. Each records what it was asked. The clock and
// balloons are the scheduler's fakes (fakescheduler.h).

#include "cpumon/cpumeterview.h"
#include "cpumon/errorreport.h"
#include "scheduler/idlewait.h"
#include "tests/fakes/faketimers.h"

#include <QString>
#include <QStringList>

class FakeMeterView : public CpuMeterView {
public:
    void setLabel(Label label, const QString& text) override { labels[label] = text; }
    void showTaskButtons(const QString& runHint, const QString& cancelHint) override {
        buttonsVisible = true;
        this->runHint = runHint;
        this->cancelHint = cancelHint;
    }
    void hideTaskButtons() override { buttonsVisible = false; }
    void setWaitHint(const QString& hint) override { waitHint = hint; }
    bool isMeterVisible() const override { return visible; }
    void showMeter() override { visible = true; }
    void hideMeter() override { visible = false; }
    int height() const override { return m_height; }
    void setMeterHeight(int height) override { m_height = height; }

    QString labels[5] = {"x%", "x%", "x%", "x s", "x%"};
    bool buttonsVisible = false;
    bool visible = false;
    QString runHint, cancelHint;
    QString waitHint;

private:
    int m_height = 124;
};

// The task's owner as the engine behaves towards the waiter: running or
// cancelling clears the task and stops the wait.
class FakeIdleTaskOwner : public IdleTaskOwner {
public:
    ScheduledTask& scheduledTask() override { return task; }
    bool waitsForIdle() const override { return task.enabled && !armed; }
    void processScheduledExecution() override {
        ran.append(task.command);
        ranWithoutWarning = task.disablewarning;
        disableTimer();
    }
    void disableTimer() override {
        ++disabled;
        task.enabled = false;
        armed = false;
        if (task.waitidle && wait)
            wait->stopIdleWait();
    }

    ScheduledTask task;
    bool armed = false; // execTimer running
    IdleWait* wait = nullptr;
    QStringList ran;
    bool ranWithoutWarning = false;
    int disabled = 0;
};

class FakeErrorReport : public ErrorReport {
public:
    void showError(const QString& message) override { messages.append(message); }
    QStringList messages;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/settingsstore.h"
#include "remote/remotehost.h"
#include "tests/fakes/fakeplatform.h"

#include <QStringList>

#include <functional>
#include <utility>

// Link zol_settings. A remote host that records what the remote commands asked for: power
// requests in platform.requests, plan switches and the exit in `events`.
// `beforeAction` runs as each action starts (tests look at the wire then).
struct FakeRemoteHost : RemoteHost {
    FakePlatform platform;
    std::unique_ptr<PowerActions> actions = platform.actions();
    Settings params;
    QStringList events;
    QDateTime fixedNow;
    std::function<void()> beforeAction;

    // The program's defaults: user "zol", password "kelp", the plan names.
    FakeRemoteHost() {
        ScheduledTask timerInfo;
        defaultParams(params, timerInfo, 0.0);
    }
    void starting() {
        if (beforeAction)
            beforeAction();
    }
    PowerActions& powerActions() override {
        starting();
        return *actions;
    }
    void switchPlan(int plan) override {
        starting();
        events << QStringLiteral("plan%1").arg(plan);
    }
    void exitProgram() override {
        starting();
        events << QStringLiteral("exit");
    }
    const Settings& currentSettings() const override { return params; }
    QStringList balloons; // "title: text"
    void showBalloon(const QString& title, const QString& text) override {
        balloons << title + QStringLiteral(": ") + text;
    }
    QDateTime now() const override { return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime(); }
    RemoteStatus fakeStatus; // what status() answers; a cancel disarms its task
    RemoteStatus status() const override { return fakeStatus; }
    bool cancelTask() override {
        events << QStringLiteral("cancel");
        return std::exchange(fakeStatus.taskArmed, false);
    }

    RemoteScreenshot fakeScreenshot; // what screenshot() answers
    RemoteScreenshot screenshot() override {
        events << QStringLiteral("screenshot");
        return fakeScreenshot;
    }

    // Everything asked for, power requests first.
    QStringList asked() const {
        QStringList all;
        for (const std::string& r : platform.requests)
            all << QString::fromStdString(r);
        return all + events;
    }
};

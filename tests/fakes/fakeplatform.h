// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/display.h"
#include "platform/power.h"
#include "platform/session.h"
#include "power/poweractions.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Recording fakes of the power platform interfaces: each request is appended
// to `requests` as text ("powerOff force", "lock", ...), and answers
// `accept` (default true) where a result is asked for.
struct FakePlatform : platform::Power, platform::Session, platform::Display {
    std::vector<std::string> requests;
    std::vector<std::string> started; // command lines given to run
    bool accept = true;

    bool record(const std::string& what) {
        requests.push_back(what);
        return accept;
    }
    bool powerOff(bool force) override { return record(force ? "powerOff force" : "powerOff"); }
    bool reboot(bool force) override { return record(force ? "reboot force" : "reboot"); }
    bool suspend() override { return record("suspend"); }
    bool hibernate() override { return record("hibernate"); }
    bool cancelScheduledShutdown() override { return record("cancelScheduledShutdown"); }
    // What canRequest answers (empty: nothing answered).
    std::map<platform::PowerRequest, std::string> availability;
    void canRequest(platform::PowerRequest request, std::function<void(const std::string&)> answered) override {
        answered(availability[request]);
    }
    bool logOff(bool force) override { return record(force ? "logOff force" : "logOff"); }
    void lock() override { record("lock"); }
    void switchUser() override { record("switchUser"); }
    bool screenSaver(std::function<void(bool)> answered) override {
        const bool answer = record("screenSaver");
        if (answered)
            answered(answer);
        return answer;
    }
    void turnScreenOff() override { record("turnScreenOff"); }

    // Power actions on this fake.
    std::unique_ptr<PowerActions> actions() {
        return std::make_unique<PowerActions>(PowerActions::Services{
            [this]() -> platform::Power& { return *this; },
            [this]() -> platform::Session& { return *this; },
            [this]() -> platform::Display& { return *this; },
            [this](const std::string& commandLine) { started.push_back(commandLine); },
        });
    }
};

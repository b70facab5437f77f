// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Fakes for the battery display and the favourite power plans: the power
// sources they read and the controls they fill. Each records what it was
// asked.

#include "app/settingsstore.h"
#include "platform/battery.h"
#include "platform/powerprofiles.h"
#include "power/batterymonitor.h"
#include "power/powerplans.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FakeBattery : platform::Battery {
    platform::PowerStatus status = platform::PowerStatus::unknown();
    int reads = 0;
    std::function<void()> changed;

    void read(platform::PowerStatus& out) override {
        ++reads;
        out = status;
    }
    void setChangedHandler(std::function<void()> handler) override { changed = std::move(handler); }
    // What the service's change signal does.
    void signalChange() {
        if (changed)
            changed();
    }
};

// Offers `offered`; accepts a switch only to one of them (as the daemon does).
struct FakePowerProfiles : platform::PowerProfiles {
    std::vector<std::string> offered{"power-saver", "balanced", "performance"};
    std::string active = "balanced";
    bool present = true;
    std::vector<std::string> requests;
    std::function<void()> changed;

    std::vector<std::string> profiles() override { return present ? offered : std::vector<std::string>{}; }
    std::string activeProfile() override { return present ? active : std::string(); }
    bool setActiveProfile(const std::string& name) override {
        requests.push_back(name);
        if (!present || std::find(offered.begin(), offered.end(), name) == offered.end())
            return false;
        active = name;
        return true;
    }
    void setChangedHandler(std::function<void()> handler) override { changed = std::move(handler); }
};

struct FakeBatteryTray : BatteryTray {
    std::optional<int> image; // empty until set
    QString hint;
    int imageSets = 0;
    void setTrayImage(int index) override {
        image = index;
        ++imageSets;
    }
    void setTrayHint(const QString& text) override { hint = text; }
};

struct FakeBatteryPanel : BatteryPanelControls {
    BatteryReadout shown;
    QString batteryLife = QStringLiteral("Unknown"); // batteryLifeLabel keeps its text when a readout has none
    int refreshes = 0;
    void showReadout(const BatteryReadout& readout) override {
        shown = readout;
        if (readout.batteryLife)
            batteryLife = *readout.batteryLife;
        ++refreshes;
    }
};

struct FakePlanControls : PowerPlanControls {
    QString names[3];
    bool marks[3] = {false, false, false};
    int markCalls = 0;
    void setPlanName(int slot, const QString& name) override { names[slot] = name; }
    void setPlanMark(int slot, bool marked) override {
        marks[slot] = marked;
        ++markCalls;
    }
    QList<bool> markList() const { return {marks[0], marks[1], marks[2]}; }
};

// The settings with the store's defaults: the favourites "Power Saver" /
// "power-saver", "Balanced" / "balanced", "High Performance" / "performance".
inline Settings defaultPlanParams() {
    Settings params;
    ScheduledTask timerInfo;
    defaultParams(params, timerInfo, 0.0);
    return params;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/settings.h"
#include "platform/battery.h"
#include "platform/powerprofiles.h"
#include "power/batterymonitor.h"
#include "power/powerplans.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class PowerPlanPanel;

namespace platform {
class DBusConnection;
}

// The battery display and the favourite power plans as the main window
// holds them: the sources (UPower and power-profiles-daemon on the system
// bus) and the behaviour, bound to the window's planPanel and batteryPanel.
// The tray program (app/trayprogram.cpp) calls battery() and plans() from
// the window's start-up steps, its plan items and each showing of it.
class PowerDisplay : public QObject {
    Q_OBJECT
public:
    struct Services {
        // The system bus of UPower and power-profiles-daemon; null: neither.
        platform::DBusConnection* systemBus = nullptr;
        // "-> Power Settings": the desktop's power settings.
        std::function<void()> openPowerSettings;
    };

    // `params` and `tray` must outlive this object; so must the bus.
    PowerDisplay(Settings& params, BatteryTray& tray, const Services& services, QObject* parent = nullptr);
    // With given sources (tests).
    PowerDisplay(Settings& params, BatteryTray& tray, std::unique_ptr<platform::Battery> battery,
                 std::unique_ptr<platform::PowerProfiles> profiles, QObject* parent = nullptr);
    ~PowerDisplay() override;

    // The window's panels; either may be null (planPanel removed with
    // pp_disable). The plan panel's clicks switch plans from now on.
    void attach(PowerPlanPanel* planPanel, BatteryPanelControls* batteryPanel);

    BatteryMonitor& battery() { return m_battery; }
    PowerPlans& plans() { return m_plans; }
    // For the configuration dialog's plan list (listPowerPlans()).
    platform::PowerProfiles& profiles() { return *m_profiles; }

private:
    std::unique_ptr<platform::Battery> m_batterySource;
    std::unique_ptr<platform::PowerProfiles> m_profiles;
    BatteryMonitor m_battery;
    PowerPlans m_plans;
};

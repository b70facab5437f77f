// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/ui/powerdisplay.h"

#include "power/ui/powerplanpanel.h"

PowerDisplay::PowerDisplay(Settings& params, BatteryTray& tray, const Services& services, QObject* parent)
    : PowerDisplay(params, tray, platform::makeBattery(services.systemBus),
                   platform::makePowerProfiles(services.systemBus), parent) {
    m_plans.setOpenPowerSettings(services.openPowerSettings);
}

PowerDisplay::PowerDisplay(Settings& params, BatteryTray& tray, std::unique_ptr<platform::Battery> battery,
                           std::unique_ptr<platform::PowerProfiles> profiles, QObject* parent)
    : QObject(parent), m_batterySource(std::move(battery)), m_profiles(std::move(profiles)),
      m_battery(*m_batterySource, tray), m_plans(params, *m_profiles) {}

PowerDisplay::~PowerDisplay() {
    m_plans.setControls(nullptr);
    m_battery.setPanel(nullptr);
}

void PowerDisplay::attach(PowerPlanPanel* planPanel, BatteryPanelControls* batteryPanel) {
    if (planPanel)
        planPanel->bind(m_plans);
    m_battery.setPanel(batteryPanel);
    if (auto* widget = dynamic_cast<QObject*>(batteryPanel))
        connect(widget, &QObject::destroyed, this, [this] { m_battery.setPanel(nullptr); });
}

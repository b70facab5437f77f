#include "power/ui/powerdisplay.h"

#include "power/ui/powerplanpanel.h"

PowerDisplay::PowerDisplay(Settings& params, BatteryTray& tray, const Services& services, QObject* parent)
    : PowerDisplay(params, tray, platform::makeBattery(services.systemBus),
                   platform::makePowerProfiles(services.systemBus), parent) {
    m_plans.setopenpowersettings(services.openpowersettings);
}

PowerDisplay::PowerDisplay(Settings& params, BatteryTray& tray, std::unique_ptr<platform::Battery> battery,
                           std::unique_ptr<platform::PowerProfiles> profiles, QObject* parent)
    : QObject(parent), m_batterysource(std::move(battery)), m_profiles(std::move(profiles)),
      m_battery(*m_batterysource, tray), m_plans(params, *m_profiles) {}

PowerDisplay::~PowerDisplay() {
    m_plans.setcontrols(nullptr);
    m_battery.setpanel(nullptr);
}

void PowerDisplay::attach(PowerPlanPanel* panel_pp, BatteryPanelControls* panel_bat) {
    if (panel_pp)
        panel_pp->bind(m_plans);
    m_battery.setpanel(panel_bat);
    if (auto* widget = dynamic_cast<QObject*>(panel_bat))
        connect(widget, &QObject::destroyed, this, [this] { m_battery.setpanel(nullptr); });
}

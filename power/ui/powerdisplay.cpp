#include "power/ui/powerdisplay.h"

#include "power/ui/picturewidgets.h"
#include "power/ui/powerplanpanel.h"

#include <QAction>
#include <QWidget>

namespace {
// The height of the plan panel and its gap, taken from the window without it.
constexpr int kPlanStrip = 165;
} // namespace

PowerDisplay::PowerDisplay(Tparams& params, BatteryTray& tray, const Services& services, QObject* parent)
    : PowerDisplay(params, tray, platform::makeBattery(services.systemBus),
                   platform::makePowerProfiles(services.systemBus), parent) {
    m_battery.setbuspump(services.buspump);
    m_plans.setbuspump(services.buspump);
    m_plans.setopenpowersettings(services.openpowersettings);
}

PowerDisplay::PowerDisplay(Tparams& params, BatteryTray& tray, std::unique_ptr<platform::Battery> battery,
                           std::unique_ptr<platform::PowerProfiles> profiles, QObject* parent)
    : QObject(parent), m_params(params), m_batterysource(std::move(battery)), m_profiles(std::move(profiles)),
      m_battery(*m_batterysource, tray), m_plans(params, *m_profiles) {}

PowerDisplay::~PowerDisplay() {
    m_plans.setcontrols(nullptr);
    m_battery.setpanel(nullptr);
}

PowerPlanPanel* PowerDisplay::makeplancontrols(QWidget* window, QWidget* panel_main, QAction* pm1, QAction* pm2,
                                               QAction* pm3, QAction* pm_cpl, const QDir& folder) {
    if (m_planpanel)
        return m_planpanel;
    if (m_params.pp_disable) {
        delete pm1;
        delete pm2;
        delete pm3;
        delete pm_cpl;
        if (panel_main)
            panel_main->move(panel_main->x(), panel_main->y() - kPlanStrip);
        if (window) {
            const QSize size(window->width(), window->height() - kPlanStrip);
            if (window->minimumSize() == window->maximumSize())
                window->setFixedSize(size);
            else
                window->resize(size);
        }
        return nullptr;
    }
    m_planpanel = new PowerPlanPanel(window);
    m_planpanel->move(5, 5);
    loadplanskins(*m_planpanel, folder);
    m_planpanel->setmenuitems(pm1, pm2, pm3);
    m_planpanel->bind(m_plans);
    if (pm_cpl)
        connect(pm_cpl, &QAction::triggered, &m_plans, &PowerPlans::pm_cplClick);
    return m_planpanel;
}

const BatteryStrip& PowerDisplay::makebatterystrip(QWidget* panel_main, const QDir& folder) {
    if (!m_strip.panel_bat) {
        m_strip = ::makebatterystrip(panel_main);
        loadlogoskin(*m_strip.logopic, folder);
        m_battery.setpanel(m_strip.panel_bat);
        connect(m_strip.panel_bat, &QObject::destroyed, this, [this] { m_battery.setpanel(nullptr); });
    }
    setbatdisable(m_params.bat_disable);
    return m_strip;
}

void PowerDisplay::setbatdisable(bool bat_disable) {
    if (m_strip.panel_bat)
        showbatterypanel(m_strip, bat_disable);
}

void PowerDisplay::start() {
    m_battery.start();
    m_plans.checkactivepowerplan();
}

void PowerDisplay::showwindow() {
    m_plans.checkactivepowerplan();
    m_battery.updatebatterystatus();
}

#pragma once

#include "app/params.h"
#include "platform/battery.h"
#include "platform/powerprofiles.h"
#include "power/batterymonitor.h"
#include "power/powerplans.h"
#include "power/ui/batterypanelview.h"
#include "power/ui/powerplanpanel.h"

#include <QDir>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;

namespace platform {
class DBusConnection;
}

// The battery display and the favourite power plans as the main window
// holds them: the sources (UPower, power-profiles-daemon), the behaviour,
// and the views placed into the window. The main window calls, in its
// start-up sequence:
//   makeplancontrols(...)     after the settings are loaded (plans removed or skinned)
//   makebatterystrip(...)     the battery panel or the logo
//   updatepowerlabels()       with the CPU meter's labels
//   start()                   first battery refresh, timer rule, active plan marked
// and showwindow() each time the window is shown, setbatdisable() after the
// configuration dialog's OK, plans().b1Click().. for the remote commands.
class PowerDisplay : public QObject {
    Q_OBJECT
public:
    struct Services {
        // The system bus of UPower and power-profiles-daemon; null: neither.
        platform::DBusConnection* systemBus = nullptr;
        // Processes the bus again after a blocking call (a queued
        // BusNotifier::process).
        std::function<void()> buspump;
        // "-> Power Settings": the desktop's power settings.
        std::function<void()> openpowersettings;
    };

    // `params` and `tray` must outlive this object; so must the bus.
    PowerDisplay(Tparams& params, BatteryTray& tray, const Services& services, QObject* parent = nullptr);
    // With given sources (tests).
    PowerDisplay(Tparams& params, BatteryTray& tray, std::unique_ptr<platform::Battery> battery,
                 std::unique_ptr<platform::PowerProfiles> profiles, QObject* parent = nullptr);
    ~PowerDisplay() override;

    // With pp_disable: the plan controls are not made, `panel_main` moves up
    // by 165 pixels, `window` gets 165 pixels shorter and the menu items are
    // deleted; returns null. Otherwise panel_pp at (5, 5) of `window`, its
    // pictures replaced by the skins found in `folder`, the menu items
    // pm1..pm3 marked with it and switching, pm_cpl opening the settings.
    PowerPlanPanel* makeplancontrols(QWidget* window, QWidget* panel_main, QAction* pm1, QAction* pm2, QAction* pm3,
                                     QAction* pm_cpl, const QDir& folder = QDir::current());
    // panel_bat and logopic in `panel_main`; "skin_logo.jpg" from `folder`;
    // bat_disable applied.
    const BatteryStrip& makebatterystrip(QWidget* panel_main, const QDir& folder = QDir::current());
    // The logo or the panel, at once.
    void setbatdisable(bool bat_disable);

    void updatepowerlabels() { m_plans.updatepowerlabels(); }
    // At the end of the start-up: updatebatterystatus, the timer rule,
    // checkactivepowerplan.
    void start();
    // The window became visible: checkactivepowerplan, updatebatterystatus.
    void showwindow();

    BatteryMonitor& battery() { return m_battery; }
    PowerPlans& plans() { return m_plans; }
    PowerPlanPanel* planpanel() const { return m_planpanel; }
    const BatteryStrip& strip() const { return m_strip; }

private:
    Tparams& m_params;
    std::unique_ptr<platform::Battery> m_batterysource;
    std::unique_ptr<platform::PowerProfiles> m_profiles;
    BatteryMonitor m_battery;
    PowerPlans m_plans;
    QPointer<PowerPlanPanel> m_planpanel;
    BatteryStrip m_strip;
};

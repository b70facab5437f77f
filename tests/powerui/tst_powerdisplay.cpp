// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/ui/batterypanelview.h"
#include "power/ui/powerdisplay.h"
#include "power/ui/powerplanpanel.h"
#include "tests/fakes/fakepowerdisplay.h"
#include "tests/support/testrunner.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using platform::PowerStatus;

// The display bound to the window's panels, and panels that go away.
class TestPowerDisplay : public QObject {
    Q_OBJECT
private slots:
    void boundPanels();
    void panelsRemoved();
};

void TestPowerDisplay::boundPanels() {
    Settings params = defaultPlanParams();
    FakeBatteryTray tray;
    auto battery = std::make_unique<FakeBattery>();
    auto profiles = std::make_unique<FakePowerProfiles>();
    FakeBattery& bat = *battery;
    FakePowerProfiles& prof = *profiles;
    bat.status = PowerStatus{0, 1, 85, 7500};
    PowerDisplay display(params, tray, std::move(battery), std::move(profiles));
    PowerPlanPanel planPanel;
    BatteryPanelView batteryPanel;
    display.attach(&planPanel, &batteryPanel);
    display.plans().updatePowerLabels();
    display.battery().powerBroadcast();
    display.plans().checkActivePowerPlan();
    QCOMPARE(batteryPanel.batteryStatusLabel->text(), QStringLiteral("85%, not charging"));
    QCOMPARE(tray.hint, QStringLiteral("ZOL - Battery 85%, 0:02:05 d:h:m left"));
    QCOMPARE(planPanel.planMarks[1]->image(), 9);
    planPanel.planButtons[0]->click();
    QCOMPARE(prof.active, std::string("power-saver"));
    QCOMPARE(planPanel.planMarks[0]->image(), 9);
}

// planPanel removed at start (pp_disable), then "Reset all parameters to
// default" clears pp_disable in memory: nothing is touched, nothing fails,
// and the remote commands still switch.
void TestPowerDisplay::panelsRemoved() {
    Settings params = defaultPlanParams();
    params.pp_disable = true;
    FakeBatteryTray tray;
    auto profiles = std::make_unique<FakePowerProfiles>();
    FakePowerProfiles& prof = *profiles;
    PowerDisplay display(params, tray, std::make_unique<FakeBattery>(), std::move(profiles));
    auto* planPanel = new PowerPlanPanel;
    auto* batteryPanel = new BatteryPanelView;
    display.attach(planPanel, batteryPanel);
    delete planPanel;
    delete batteryPanel;
    params.pp_disable = false;
    display.plans().updatePowerLabels();
    display.plans().checkActivePowerPlan();
    display.battery().powerBroadcast();
    display.plans().planButton3Click();
    QCOMPARE(prof.active, std::string("performance"));
    QCOMPARE(tray.hint, QStringLiteral("Quellwatt"));
}

static RegisterTest<TestPowerDisplay> registered;
#include "tst_powerdisplay.moc"

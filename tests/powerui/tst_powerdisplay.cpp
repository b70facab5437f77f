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
    void boundpanels();
    void panelsremoved();
};

void TestPowerDisplay::boundpanels() {
    Settings params = defaultplanparams();
    FakeBatteryTray tray;
    auto battery = std::make_unique<FakeBattery>();
    auto profiles = std::make_unique<FakePowerProfiles>();
    FakeBattery& bat = *battery;
    FakePowerProfiles& prof = *profiles;
    bat.status = PowerStatus{0, 1, 85, 7500};
    PowerDisplay display(params, tray, std::move(battery), std::move(profiles));
    PowerPlanPanel panel_pp;
    BatteryPanelView panel_bat;
    display.attach(&panel_pp, &panel_bat);
    display.plans().updatepowerlabels();
    display.battery().powerbroadcast();
    display.plans().checkactivepowerplan();
    QCOMPARE(panel_bat.lbatstatus->text(), QStringLiteral("85%, not charging"));
    QCOMPARE(tray.hint, QStringLiteral("ZOL - Battery 85%, 0:02:05 d:h:m left"));
    QCOMPARE(panel_pp.chk[1]->image(), 9);
    panel_pp.b[0]->click();
    QCOMPARE(prof.active, std::string("power-saver"));
    QCOMPARE(panel_pp.chk[0]->image(), 9);
}

// panel_pp removed at start (pp_disable), then "Reset all parameters to
// default" clears pp_disable in memory: nothing is touched, nothing fails,
// and the remote commands still switch.
void TestPowerDisplay::panelsremoved() {
    Settings params = defaultplanparams();
    params.pp_disable = true;
    FakeBatteryTray tray;
    auto profiles = std::make_unique<FakePowerProfiles>();
    FakePowerProfiles& prof = *profiles;
    PowerDisplay display(params, tray, std::make_unique<FakeBattery>(), std::move(profiles));
    auto* panel_pp = new PowerPlanPanel;
    auto* panel_bat = new BatteryPanelView;
    display.attach(panel_pp, panel_bat);
    delete panel_pp;
    delete panel_bat;
    params.pp_disable = false;
    display.plans().updatepowerlabels();
    display.plans().checkactivepowerplan();
    display.battery().powerbroadcast();
    display.plans().b3Click();
    QCOMPARE(prof.active, std::string("performance"));
    QCOMPARE(tray.hint, QStringLiteral("Quellwatt"));
}

static RegisterTest<TestPowerDisplay> registered;
#include "tst_powerdisplay.moc"

// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/powerplanlist.h"
#include "power/powerplans.h"
#include "tests/fakes/fakepowerdisplay.h"
#include "tests/support/testrunner.h"

#include <QTest>

using Marks = QList<bool>;

// Names, marks and the switch of the three favourite plans, and the plan
// list of the configuration dialog.
class TestPowerPlans : public QObject {
    Q_OBJECT
private slots:
    void labels();
    void marks_data();
    void marks();
    void disabledTouchesNothing();
    void switching_data();
    void switching();
    void switchingWhileDisabledStillSwitches();
    void profileChangedElsewhere();
    void powerSettings();
    void listing();
    void setAsFavorite_data();
    void setAsFavorite();
};

void TestPowerPlans::labels() {
    Settings params = defaultPlanParams();
    params.pp_2 = QStringLiteral("Office");
    FakePowerProfiles profiles;
    FakePlanControls controls;
    PowerPlans plans(params, profiles);
    plans.updatePowerLabels(); // no controls: nothing to do, nothing fails
    plans.setControls(&controls);
    plans.updatePowerLabels();
    QCOMPARE(controls.names[0], QStringLiteral("Power Saver"));
    QCOMPARE(controls.names[1], QStringLiteral("Office"));
    QCOMPARE(controls.names[2], QStringLiteral("High Performance"));
}

void TestPowerPlans::marks_data() {
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("active");
    QTest::addColumn<bool>("present");
    QTest::addColumn<Marks>("marks");
    const QStringList defaults{"power-saver", "balanced", "performance"};
    QTest::newRow("the active one") << defaults << "balanced" << true << Marks{false, true, false};
    QTest::newRow("two favourites on one profile")
        << QStringList{"performance", "balanced", "performance"} << "performance" << true << Marks{true, false, true};
    QTest::newRow("empty id never marked")
        << QStringList{"", "balanced", ""} << "balanced" << true << Marks{false, true, false};
    QTest::newRow("upper-case id not marked")
        << QStringList{"POWER-SAVER", "Balanced", "performance"} << "balanced" << true << Marks{false, false, false};
    QTest::newRow("part of the active name marks")
        << QStringList{"saver", "balanced", "performance"} << "power-saver" << true << Marks{true, false, false};
    QTest::newRow("no active profile") << defaults << "" << true << Marks{false, false, false};
    QTest::newRow("daemon absent") << defaults << "balanced" << false << Marks{false, false, false};
}

void TestPowerPlans::marks() {
    QFETCH(QStringList, ids);
    Settings params = defaultPlanParams();
    params.pp_1g = ids[0];
    params.pp_2g = ids[1];
    params.pp_3g = ids[2];
    FakePowerProfiles profiles;
    QFETCH(QString, active);
    QFETCH(bool, present);
    profiles.active = active.toStdString();
    profiles.present = present;
    FakePlanControls controls;
    controls.marks[0] = controls.marks[1] = controls.marks[2] = true; // stale marks from before
    PowerPlans plans(params, profiles);
    plans.setControls(&controls);
    plans.checkActivePowerPlan();
    QTEST(controls.markList(), "marks");
}

void TestPowerPlans::disabledTouchesNothing() {
    Settings params = defaultPlanParams();
    params.pp_disable = true;
    FakePowerProfiles profiles;
    FakePlanControls controls;
    PowerPlans plans(params, profiles);
    plans.setControls(&controls);
    plans.updatePowerLabels();
    plans.checkActivePowerPlan();
    QCOMPARE(controls.markCalls, 0);
    QCOMPARE(controls.names[0], QString());
}

void TestPowerPlans::switching_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<Marks>("marks");
    QTest::newRow("to performance") << 2 << "performance" << true << QStringList{"performance"}
                                    << Marks{false, false, true};
    QTest::newRow("to power saver") << 0 << "power-saver" << true << QStringList{"power-saver"}
                                    << Marks{true, false, false};
    QTest::newRow("refused by the daemon") << 2 << "turbo" << true << QStringList{"turbo"} << Marks{false, true, false};
    QTest::newRow("trailing blank goes as stored")
        << 2 << "performance " << true << QStringList{"performance "} << Marks{false, true, false};
    QTest::newRow("empty id asks for nothing") << 0 << "" << true << QStringList{} << Marks{false, true, false};
    QTest::newRow("daemon absent") << 1 << "balanced" << false << QStringList{"balanced"} << Marks{false, false, false};
}

void TestPowerPlans::switching() {
    QFETCH(int, slot);
    QFETCH(QString, id);
    QFETCH(bool, present);
    Settings params = defaultPlanParams();
    (slot == 0 ? params.pp_1g : slot == 1 ? params.pp_2g : params.pp_3g) = id;
    FakePowerProfiles profiles;
    profiles.present = present;
    FakePlanControls controls;
    PowerPlans plans(params, profiles);
    plans.setControls(&controls);
    plans.checkActivePowerPlan();
    if (slot == 0)
        plans.planButton1Click();
    else if (slot == 1)
        plans.planButton2Click();
    else
        plans.planButton3Click();
    QStringList requests;
    for (const std::string& r : profiles.requests)
        requests << QString::fromStdString(r);
    QTEST(requests, "requests");
    QTEST(controls.markList(), "marks");
}

// The remote commands switch even while the plan controls are off.
void TestPowerPlans::switchingWhileDisabledStillSwitches() {
    Settings params = defaultPlanParams();
    params.pp_disable = true;
    FakePowerProfiles profiles;
    PowerPlans plans(params, profiles);
    plans.planButton1Click();
    QCOMPARE(profiles.active, std::string("power-saver"));
}

void TestPowerPlans::profileChangedElsewhere() {
    Settings params = defaultPlanParams();
    FakePowerProfiles profiles;
    FakePlanControls controls;
    PowerPlans plans(params, profiles);
    plans.setControls(&controls);
    plans.checkActivePowerPlan();
    QCOMPARE(controls.markList(), (Marks{false, true, false}));
    profiles.active = "performance";
    QVERIFY(profiles.changed);
    profiles.changed();
    QTRY_COMPARE(controls.markList(), (Marks{false, false, true}));
}

void TestPowerPlans::powerSettings() {
    Settings params = defaultPlanParams();
    FakePowerProfiles profiles;
    PowerPlans plans(params, profiles);
    plans.powerSettingsClick(); // nothing set: nothing happens
    int opened = 0;
    plans.setOpenPowerSettings([&] { ++opened; });
    plans.powerSettingsClick();
    QCOMPARE(opened, 1);
    QCOMPARE(profiles.requests.size(), size_t(0));
}

void TestPowerPlans::listing() {
    FakePowerProfiles profiles;
    profiles.offered = {"power-saver", "balanced", "performance", "quiet"};
    const QList<PlanListRow> rows = listPowerPlans(profiles);
    const QList<PlanListRow> expected{{"Power Saver", "power-saver", false},
                                      {"Balanced", "balanced", false},
                                      {"High Performance", "performance", false},
                                      {"quiet", "quiet", false}};
    QCOMPARE(rows, expected);
    profiles.offered.clear();
    QVERIFY(listPowerPlans(profiles).isEmpty());
    profiles.offered = {"balanced"};
    profiles.present = false;
    QVERIFY(listPowerPlans(profiles).isEmpty());
}

void TestPowerPlans::setAsFavorite_data() {
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("focused");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::newRow("a listed plan into slot 3") << false << 2 << 1 << true << "Balanced"
                                               << "balanced";
    QTest::newRow("the placeholder row") << true << 2 << 0 << false << "High Performance"
                                         << "performance";
    QTest::newRow("no focused row") << false << 2 << -1 << false << "High Performance"
                                    << "performance";
    QTest::newRow("focus past the end") << false << 2 << 3 << false << "High Performance"
                                        << "performance";
}

void TestPowerPlans::setAsFavorite() {
    QFETCH(bool, placeholder);
    QFETCH(int, slot);
    QFETCH(int, focused);
    FakePowerProfiles profiles;
    const QList<PlanListRow> rows = placeholder ? placeholderPlanList() : listPowerPlans(profiles);
    FavouriteGrid grid = favouriteGrid(defaultPlanParams());
    QCOMPARE(canShowPlanPopup(rows, focused), focused >= 0 && focused < rows.size());
    QTEST(::setAsFavorite(grid, slot, rows, focused), "done");
    QTEST(grid.name[slot], "name");
    QTEST(grid.id[slot], "id");
    QCOMPARE(grid.name[0], QStringLiteral("Power Saver")); // other rows untouched
    QCOMPARE(grid.id[1], QStringLiteral("balanced"));
}

static RegisterTest<TestPowerPlans> registered;
#include "tst_powerplans.moc"

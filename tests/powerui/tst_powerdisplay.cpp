#include "power/ui/powerdisplay.h"
#include "tests/fakes/fakepowerdisplay.h"
#include "tests/powerui/powertests.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using platform::PowerStatus;
using Marks = QList<bool>;

namespace {

// A stand-in for the main window: 511 x 241 with panel_main at (5, 170) and
// a power menu holding the plan items.
struct Window {
    QWidget window;
    QWidget* panel_main;
    QMenu menu;
    QAction* pm[3];
    QAction* pm_cpl;
    Window() {
        window.setFixedSize(511, 241);
        panel_main = new QWidget(&window);
        panel_main->setGeometry(5, 170, 501, 66);
        for (int i = 0; i < 3; ++i)
            pm[i] = menu.addAction(QStringLiteral("item"));
        pm_cpl = menu.addAction(QStringLiteral("-> Power Settings"));
    }
};

} // namespace

// The display as the main window holds it: the start-up steps, showing the
// window, pp_disable and bat_disable.
class TestPowerDisplay : public QObject {
    Q_OBJECT
private slots:
    void startup();
    void plansdisabled();
    void batdisable();
};

void TestPowerDisplay::startup() {
    QTemporaryDir dir;
    QImage skin(32, 24, QImage::Format_RGB32);
    skin.fill(Qt::green);
    QVERIFY(skin.save(dir.filePath("skin_pp1.jpg"), "JPG"));
    Tparams params = defaultplanparams();
    FakeBatteryTray tray;
    auto battery = std::make_unique<FakeBattery>();
    auto profiles = std::make_unique<FakePowerProfiles>();
    FakeBattery& bat = *battery;
    FakePowerProfiles& prof = *profiles;
    bat.status = PowerStatus{0, 1, 85, 7500};
    prof.active = "performance";
    Window w;
    PowerDisplay display(params, tray, std::move(battery), std::move(profiles));
    int settingsopened = 0;
    display.plans().setopenpowersettings([&] { ++settingsopened; });

    PowerPlanPanel* panel = display.makeplancontrols(&w.window, w.panel_main, w.pm[0], w.pm[1], w.pm[2], w.pm_cpl,
                                                     QDir(dir.path()));
    QVERIFY(panel);
    QCOMPARE(panel->pos(), QPoint(5, 5));
    QVERIFY(panel->img[0]->hasloadedpicture());
    QVERIFY(!panel->img[1]->hasloadedpicture());
    const BatteryStrip& strip = display.makebatterystrip(w.panel_main, QDir(dir.path()));
    QVERIFY(strip.logopic->isHidden());
    display.updatepowerlabels();
    display.start();
    QCOMPARE(w.pm[2]->text(), QStringLiteral("High Performance"));
    QVERIFY(w.pm[2]->isChecked());
    QCOMPARE(panel->chk[2]->image(), 9);
    QCOMPARE(strip.panel_bat->lbatstatus->text(), QStringLiteral("85%, not charging"));
    QCOMPARE(tray.hint, QStringLiteral("ZOL - Battery 85%, 0:02:05 d:h:m left"));
    QVERIFY(display.battery().batstatustimer.isActive());

    // Showing the window re-reads both; a plan chosen elsewhere moves the mark.
    prof.active = "power-saver";
    bat.status = PowerStatus{1, 9, 100, -1};
    display.showwindow();
    QCOMPARE(panel->chk[0]->image(), 9);
    QCOMPARE(panel->chk[2]->image(), -1);
    QCOMPARE(strip.panel_bat->lbatstatus->text(), QStringLiteral("100%, charging"));

    w.pm_cpl->trigger();
    QCOMPARE(settingsopened, 1);
    w.pm[1]->trigger();
    QCOMPARE(prof.active, std::string("balanced"));
}

void TestPowerDisplay::plansdisabled() {
    Tparams params = defaultplanparams();
    params.pp_disable = true;
    FakeBatteryTray tray;
    auto profiles = std::make_unique<FakePowerProfiles>();
    FakePowerProfiles& prof = *profiles;
    Window w;
    PowerDisplay display(params, tray, std::make_unique<FakeBattery>(), std::move(profiles));
    QVERIFY(!display.makeplancontrols(&w.window, w.panel_main, w.pm[0], w.pm[1], w.pm[2], w.pm_cpl));
    QCOMPARE(w.window.size(), QSize(511, 76));
    QCOMPARE(w.panel_main->pos(), QPoint(5, 5));
    QVERIFY(w.menu.actions().isEmpty());
    QVERIFY(w.window.findChildren<QPushButton*>().isEmpty());
    display.start();
    // "Reset all parameters to default" clears pp_disable in memory only: the
    // controls stay absent and nothing fails; the remote commands still switch.
    params.pp_disable = false;
    display.updatepowerlabels();
    display.showwindow();
    display.plans().b3Click();
    QCOMPARE(prof.active, std::string("performance"));
}

void TestPowerDisplay::batdisable() {
    QTemporaryDir dir;
    QImage logo(100, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QVERIFY(logo.save(dir.filePath("skin_logo.jpg"), "JPG"));
    Tparams params = defaultplanparams();
    params.bat_disable = true;
    FakeBatteryTray tray;
    auto battery = std::make_unique<FakeBattery>();
    FakeBattery& bat = *battery;
    bat.status = PowerStatus{0, 0, 35, -1};
    Window w;
    PowerDisplay display(params, tray, std::move(battery), std::make_unique<FakePowerProfiles>());
    const BatteryStrip& strip = display.makebatterystrip(w.panel_main, QDir(dir.path()));
    QVERIFY(strip.logopic->hasloadedpicture());
    QVERIFY(!strip.logopic->isHidden());
    QVERIFY(strip.panel_bat->isHidden());
    display.start();
    QCOMPARE(tray.image, std::optional<int>(4));
    display.setbatdisable(false);
    QVERIFY(strip.logopic->isHidden());
    QVERIFY(!strip.panel_bat->isHidden());
    QCOMPARE(strip.panel_bat->lbatstatus->text(), QStringLiteral("35%, not charging"));
}

REGISTER_POWER_TEST(TestPowerDisplay)
#include "tst_powerdisplay.moc"

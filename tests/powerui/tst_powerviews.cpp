// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/batterystatus.h"
#include "power/ui/batterypanelview.h"
#include "power/ui/imagebox.h"
#include "power/ui/powerpictures.h"
#include "power/ui/powerplanpanel.h"
#include "power/ui/prerendered.h"
#include "tests/fakes/fakepowerdisplay.h"
#include "tests/support/testrunner.h"
#include "ui/picturewidgets.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

using platform::PowerStatus;
using Marks = QList<bool>;

namespace {

bool writeJpeg(const QString& file, const QColor& colour) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(file, "JPG");
}

bool writeGarbage(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write("not a picture at all") > 0;
}

// Whether any pixel of the widget's picture is not fully transparent.
bool paintsAnything(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

// The battery panel, the logo and the plan panel on the offscreen platform.
class TestPowerViews : public QObject {
    Q_OBJECT
private slots:
    void pictures();
    void trayPictures_data();
    void trayPictures();
    void imageBoxPaints();
    void batteryPanel();
    void batDisable();
    void logoSkin();
    void planPanel();
    void planClicks();
    void longPlanNames_data();
    void longPlanNames();
    void planSkins();
    void screenReaderPressesAPlan();
    void screenReaderReadsTheBatteryRows();
};

// Every built-in picture exists and renders at twice the pixels on a
// high-DPI screen instead of being scaled up.
void TestPowerViews::pictures() {
    for (int index = 0; index < 10; ++index) {
        const QIcon icon = zolBatImage(index);
        QVERIFY2(!icon.isNull(), qPrintable(QString::number(index)));
        const QPixmap pixmap = icon.pixmap(QSize(32, 32), 2.0);
        QCOMPARE(pixmap.size(), QSize(64, 64));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        const QImage image = pixmap.toImage();
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) != 0;
        QVERIFY2(drawn, qPrintable(QString::number(index)));
    }
    QVERIFY(zolBatImage(10).isNull());
    for (int slot = 0; slot < 3; ++slot) {
        QVERIFY(!planGlyph(slot).isNull());
        PictureBox box(PictureBox::Fit::Proportional);
        box.setBuiltin(planPicturePath(slot));
        QVERIFY(!box.builtin().isEmpty());
    }
}

void TestPowerViews::trayPictures_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("prerendered");
    for (int index = 0; index < 10; ++index) {
        for (const QSize size :
             {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(22, 30)})
            QTest::addRow("%d at %dx%d", index, size.width(), size.height()) << index << size << true;
        for (const QSize size : {QSize(26, 26), QSize(64, 64), QSize(30, 22)})
            QTest::addRow("%d at %dx%d, drawn", index, size.width(), size.height()) << index << size << false;
    }
}

// The battery pictures rendered at build time for the tray are, pixel for
// pixel, what the drawing gives at run time; other sizes are drawn then.
void TestPowerViews::trayPictures() {
    QFETCH(int, index);
    QFETCH(QSize, size);
    QFETCH(bool, prerendered);
    QCOMPARE(prerenderedBattery(index, size) != nullptr, prerendered);
    const QImage shown =
        zolBatImage(index).pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/battery/%1.svg").arg(index));
    QVERIFY(renderer.isValid());
    QPainter painter(&drawn);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    QCOMPARE(shown, drawn);
}

// A picture box shows the image it was last given, and nothing once it is
// emptied or given an index without an image.
void TestPowerViews::imageBoxPaints() {
    ImageBox box;
    QVERIFY(!paintsAnything(box));
    box.setImage(kImgActivePlan);
    const QImage tick = box.grab().toImage();
    QVERIFY(paintsAnything(box));
    box.setImage(kImgOnBattery);
    QVERIFY(box.grab().toImage() != tick);
    box.setImage(-1);
    QVERIFY(!paintsAnything(box));
    box.setImage(kZolBatImageCount);
    QVERIFY(!paintsAnything(box));
}

void TestPowerViews::batteryPanel() {
    BatteryPanelView panel;
    QCOMPARE(panel.size(), QSize(346, 56));
    QCOMPARE(panel.stateImageBox->geometry(), QRect(6, 8, 32, 32));
    QCOMPARE(panel.chargeImageBox->geometry(), QRect(46, 8, 32, 32));
    QCOMPARE(panel.batteryLeftCaption->text(), QStringLiteral("Battery  left:"));
    QCOMPARE(panel.batteryLifeLabel->pos(), QPoint(211, 35));
    QCOMPARE(panel.powerSourceLabel->text(), QStringLiteral("Unknown"));
    QCOMPARE(panel.stateImageBox->toolTip(), QStringLiteral("Power source"));

    FakeBattery battery;
    FakeBatteryTray tray;
    BatteryMonitor monitor(battery, tray);
    monitor.setPanel(&panel);
    battery.status = PowerStatus{0, 1, 85, 7500};
    monitor.powerBroadcast();
    QCOMPARE(panel.powerSourceLabel->text(), QStringLiteral("Battery"));
    QCOMPARE(panel.batteryStatusLabel->text(), QStringLiteral("85%, not charging"));
    QCOMPARE(panel.batteryLifeLabel->text(), QStringLiteral("0:02:05 d:h:m"));
    QCOMPARE(panel.stateImageBox->image(), 0);
    QCOMPARE(panel.chargeImageBox->image(), 6);

    battery.status = PowerStatus{1, 128, 255, -1};
    monitor.powerBroadcast();
    QCOMPARE(panel.powerSourceLabel->text(), QStringLiteral("Plugged in"));
    QCOMPARE(panel.batteryStatusLabel->text(), QStringLiteral("No battery"));
    QCOMPARE(panel.batteryLifeLabel->text(), QStringLiteral("0:02:05 d:h:m"));
    QCOMPARE(panel.stateImageBox->image(), 2);
    QCOMPARE(panel.chargeImageBox->image(), 8);
}

// The logo takes the panel's place; the tray still follows the charge.
void TestPowerViews::batDisable() {
    QWidget panel_main;
    panel_main.resize(501, 66);
    const BatteryStrip strip = makeBatteryStrip(&panel_main);
    QCOMPARE(strip.batteryPanel->pos(), QPoint(0, 5));
    QCOMPARE(strip.logoPicture->geometry(), QRect(0, 5, 346, 56));
    QVERIFY(strip.logoPicture->isHidden());
    FakeBattery battery;
    FakeBatteryTray tray;
    BatteryMonitor monitor(battery, tray);
    monitor.setPanel(strip.batteryPanel);

    showBatteryPanel(strip, true);
    QVERIFY(!strip.logoPicture->isHidden());
    QVERIFY(strip.batteryPanel->isHidden());
    battery.status = PowerStatus{0, 0, 15, -1};
    monitor.powerBroadcast();
    QCOMPARE(tray.image, std::optional<int>(3));
    QCOMPARE(tray.hint, QStringLiteral("ZOL - Battery 15%"));

    showBatteryPanel(strip, false);
    QVERIFY(strip.logoPicture->isHidden());
    QVERIFY(!strip.batteryPanel->isHidden());
}

void TestPowerViews::logoSkin() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PictureBox logoPicture(PictureBox::Fit::Stretch);
    logoPicture.setBuiltin(logoPicturePath());
    QVERIFY(!loadLogoSkin(logoPicture, QDir(dir.path())));
    QVERIFY(writeGarbage(dir.filePath("skin_logo.jpg")));
    QVERIFY(!loadLogoSkin(logoPicture, QDir(dir.path())));
    QVERIFY(!logoPicture.hasLoadedPicture());
    QVERIFY(writeJpeg(dir.filePath("skin_logo.jpg"), Qt::blue));
    QVERIFY(loadLogoSkin(logoPicture, QDir(dir.path())));
    QVERIFY(logoPicture.hasLoadedPicture());
}

void TestPowerViews::planPanel() {
    PowerPlanPanel panel;
    QCOMPARE(panel.size(), QSize(501, 156));
    QCOMPARE(panel.planPictures[2]->geometry(), QRect(340, 0, 160, 120));
    QCOMPARE(panel.planMarks[1]->geometry(), QRect(295, 5, 32, 32));
    QCOMPARE(panel.planButtons[0]->geometry(), QRect(0, 125, 160, 32));
    QCOMPARE(panel.planButtons[1]->text(), QStringLiteral("Balanced"));
    QCOMPARE(panel.planButtons[2]->font().family(), QStringLiteral("Comic Sans MS"));

    QAction pm1(nullptr), pm2(nullptr), pm3(nullptr);
    panel.setMenuItems(&pm1, &pm2, &pm3);
    Settings params = defaultPlanParams();
    params.pp_3 = QStringLiteral("Full speed");
    FakePowerProfiles profiles;
    PowerPlans plans(params, profiles);
    panel.bind(plans);
    plans.updatePowerLabels();
    QCOMPARE(panel.planButtons[2]->text(), QStringLiteral("Full speed"));
    QCOMPARE(panel.planPictures[2]->toolTip(), QStringLiteral("Full speed"));
    QCOMPARE(pm3.text(), QStringLiteral("Full speed"));

    plans.checkActivePowerPlan();
    QCOMPARE(panel.planMarks[0]->image(), -1);
    QCOMPARE(panel.planMarks[1]->image(), 9);
    QVERIFY(pm2.isChecked());
    QVERIFY(pm2.icon().isNull());
    QVERIFY(!pm1.isChecked());
    QVERIFY(!pm1.icon().isNull());
}

// A plan name longer than its button ends in "…" with the plan's triangle
// still beside it (not cut on both sides, the triangle with it); the whole
// name is the button's hint, what a screen reader hears, and the menu item.
void TestPowerViews::longPlanNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cut");
    // Named while the panel is hidden (as at start-up): cut once it shows.
    QTest::addColumn<bool>("hidden");
    for (const bool hidden : {false, true}) {
        const char* when = hidden ? ", named while hidden" : "";
        QTest::addRow("short%s", when) << "Balanced" << false << hidden;
        QTest::addRow("words%s", when) << "Maximum Performance (AC only)" << true << hidden;
        QTest::addRow("one long word%s", when) << "Höchstleistungsenergiesparplan" << true << hidden;
    }
}

void TestPowerViews::longPlanNames() {
    QFETCH(QString, name);
    QFETCH(bool, cut);
    QFETCH(bool, hidden);
    PowerPlanPanel panel;
    QAction pm1(nullptr), pm2(nullptr), pm3(nullptr);
    panel.setMenuItems(&pm1, &pm2, &pm3);
    QPushButton* button = panel.planButtons[2];
    if (hidden) {
        panel.setPlanName(2, name);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    } else {
        panel.show();
        panel.setPlanName(2, name);
    }
    const QString text = button->text();
    QCOMPARE(text != name, cut);
    if (cut) {
        QVERIFY2(text.endsWith(QChar(0x2026)), qPrintable(text));
        QVERIFY2(name.startsWith(text.chopped(1)), qPrintable(text));
        QVERIFY(text.size() > 2);
        QCOMPARE(button->toolTip(), name);
    } else {
        QVERIFY(button->toolTip().isEmpty());
    }
    QCOMPARE(button->accessibleName(), name);
    QCOMPARE(pm3.text(), name);
    // The triangle, 4 pixels and the text fit in the button's contents, so
    // neither is cut.
    QVERIFY(!button->icon().isNull());
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = QStyleOptionButton::Flat;
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const int label = button->iconSize().width() + 4 + button->fontMetrics().horizontalAdvance(text);
    QVERIFY2(label <= contents.width(), qPrintable(QStringLiteral("%1 > %2").arg(label).arg(contents.width())));
}

// The buttons and the pictures switch; the menu items only show the names
// and marks (the menu's owner routes their clicks, once).
void TestPowerViews::planClicks() {
    PowerPlanPanel panel;
    QAction pm1(nullptr), pm2(nullptr), pm3(nullptr);
    panel.setMenuItems(&pm1, &pm2, &pm3);
    Settings params = defaultPlanParams();
    FakePowerProfiles profiles;
    PowerPlans plans(params, profiles);
    panel.bind(plans);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QTest::mouseClick(panel.planButtons[2], Qt::LeftButton);
    QCOMPARE(profiles.active, std::string("performance"));
    QCOMPARE(panel.planMarks[2]->image(), 9);
    QCOMPARE(panel.planMarks[1]->image(), -1);
    QVERIFY(pm3.isChecked());
    // A click on the check mark's corner reaches the picture below it.
    QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {}, QPoint(140, 20));
    QCOMPARE(profiles.active, std::string("power-saver"));
    QCOMPARE(panel.planMarks[0]->image(), 9);
    pm2.trigger();
    QCOMPARE(profiles.requests, (std::vector<std::string>{"performance", "power-saver"}));
}

void TestPowerViews::planSkins() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeJpeg(dir.filePath("skin_pp2.jpg"), Qt::red));
    QVERIFY(writeGarbage(dir.filePath("skin_pp3.jpg")));
    PowerPlanPanel panel;
    QCOMPARE(loadPlanSkins(panel, QDir(dir.path())), 1);
    QVERIFY(!panel.planPictures[0]->hasLoadedPicture());
    QVERIFY(panel.planPictures[1]->hasLoadedPicture());
    QVERIFY(!panel.planPictures[2]->hasLoadedPicture());
    // The skin is shown centred and proportional: a 64 x 48 picture fills 160 x 120.
    const QImage shot = panel.planPictures[1]->grab().toImage();
    QCOMPARE(shot.pixelColor(80, 60).red() > 200, true);
}

// To a screen reader a plan picture is a button named by its plan, pressed
// as a click presses it, and the check mark is heard with the active plan's
// button and picture.
void TestPowerViews::screenReaderPressesAPlan() {
    PowerPlanPanel panel;
    Settings params = defaultPlanParams();
    FakePowerProfiles profiles;
    PowerPlans plans(params, profiles);
    panel.bind(plans);
    plans.updatePowerLabels();
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(panel.planPictures[2]);
    QVERIFY(picture);
    QCOMPARE(picture->role(), QAccessible::Button);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("High Performance"));
    QVERIFY(picture->actionInterface());
    picture->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(profiles.active, std::string("performance"));
    auto description = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
    };
    QCOMPARE(description(panel.planButtons[2]), QStringLiteral("Active power plan"));
    QCOMPARE(description(panel.planPictures[2]), QStringLiteral("Active power plan"));
    // The other plans' are their hints (the picture's its plan's name).
    QCOMPARE(description(panel.planButtons[1]), QString());
    QCOMPARE(description(panel.planPictures[1]), QStringLiteral("Balanced"));
    // The mark itself is a picture, not a control.
    QCOMPARE(QAccessible::queryAccessibleInterface(panel.planMarks[2])->role(), QAccessible::Graphic);
}

// Read in order, the battery strip is its rows: each caption followed by its
// value, the pictures named by their hints.
void TestPowerViews::screenReaderReadsTheBatteryRows() {
    BatteryPanelView panel;
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&panel);
    QVERIFY(strip);
    QStringList read;
    for (int i = 0; i < strip->childCount(); ++i)
        read << strip->child(i)->text(QAccessible::Name);
    QCOMPARE(read, (QStringList{"Power source", "Battery charge level", "Power source:", "Unknown",
                                "Battery status:", "Unknown", "Battery  left:", "Unknown", "Source", "Charge"}));
    QCOMPARE(strip->child(0)->role(), QAccessible::Graphic);
}

static RegisterTest<TestPowerViews> registered;
#include "tst_powerviews.moc"

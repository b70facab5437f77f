// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/ui/batterypanelview.h"

#include "power/ui/imagebox.h"
#include "power/ui/powerpictures.h"
#include "ui/picturewidgets.h"

#include <QLabel>

namespace {

// Where the family is not installed, the hint picks a look-alike.
QFont pixelFont(const QString& family, QFont::StyleHint hint, int pixels) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    return font;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QFont& font, const QRect& geometry,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->setAlignment(alignment);
    l->setGeometry(geometry);
    return l;
}

} // namespace

BatteryPanelView::BatteryPanelView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panel_bat"));
    resize(346, 56);
    const QFont narrow = pixelFont(QStringLiteral("Arial Narrow"), QFont::SansSerif, 9);
    const QFont courier = pixelFont(QStringLiteral("Courier New"), QFont::TypeWriter, 11);

    stateImageBox = new ImageBox(this);
    stateImageBox->setObjectName(QStringLiteral("img_state"));
    stateImageBox->setGeometry(6, 8, 32, 32);
    stateImageBox->setToolTip(tr("Power source"));
    stateImageBox->setAccessibleName(stateImageBox->toolTip());
    //: under a picture 32 pixels wide, in a narrow font
    sourceCaption = label(this, "Label6", tr("Source"), narrow, QRect(6, 37, 32, 17), Qt::AlignCenter);

    chargeImageBox = new ImageBox(this);
    chargeImageBox->setObjectName(QStringLiteral("img_charge"));
    chargeImageBox->setGeometry(46, 8, 32, 32);
    chargeImageBox->setToolTip(tr("Battery charge level"));
    chargeImageBox->setAccessibleName(chargeImageBox->toolTip());
    //: under a picture 32 pixels wide, in a narrow font
    chargeCaption = label(this, "Label7", tr("Charge"), narrow, QRect(46, 37, 32, 17), Qt::AlignCenter);

    // Each caption made just before its value: a screen reader reads them in
    // that order, as a sighted user reads the rows.
    powerSourceCaption = label(this, "Label1", tr("Power source:"), courier, QRect(91, 5, 118, 15));
    powerSourceLabel = label(this, "lpowersource", tr("Unknown"), courier, QRect(211, 5, 135, 15));
    batteryStatusCaption = label(this, "Label2", tr("Battery status:"), courier, QRect(91, 20, 118, 15));
    batteryStatusLabel = label(this, "lbatstatus", tr("Unknown"), courier, QRect(211, 20, 135, 15));
    batteryLeftCaption = label(this, "Label4", tr("Battery  left:"), courier, QRect(91, 35, 118, 15));
    batteryLifeLabel = label(this, "lbatlife", tr("Unknown"), courier, QRect(211, 35, 135, 15));
    // The captions sit over the pictures' lower edge.
    sourceCaption->raise();
    chargeCaption->raise();
}

void BatteryPanelView::showReadout(const BatteryReadout& readout) {
    stateImageBox->setImage(readout.stateImage);
    chargeImageBox->setImage(readout.chargeImage);
    powerSourceLabel->setText(readout.powerSource);
    batteryStatusLabel->setText(readout.batteryStatus);
    if (readout.batteryLife)
        batteryLifeLabel->setText(*readout.batteryLife);
}

BatteryStrip makeBatteryStrip(QWidget* panel_main) {
    BatteryStrip strip;
    strip.batteryPanel = new BatteryPanelView(panel_main);
    strip.batteryPanel->move(0, 5);
    strip.logoPicture = new PictureBox(PictureBox::Fit::Stretch, panel_main);
    strip.logoPicture->setObjectName(QStringLiteral("logopic"));
    strip.logoPicture->setGeometry(0, 5, 346, 56);
    strip.logoPicture->setBuiltin(logoPicturePath());
    strip.logoPicture->hide();
    return strip;
}

bool loadLogoSkin(PictureBox& logoPicture, const QDir& folder) {
    const QString file = folder.filePath(QStringLiteral("skin_logo.jpg"));
    return QFileInfo::exists(file) && logoPicture.loadPicture(file);
}

void showBatteryPanel(const BatteryStrip& strip, bool bat_disable) {
    if (strip.logoPicture)
        strip.logoPicture->setVisible(bat_disable);
    if (strip.batteryPanel)
        strip.batteryPanel->setVisible(!bat_disable);
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "power/batterymonitor.h"
#include "power/ui/imagebox.h"
#include "ui/picturewidgets.h"

#include <QDir>
#include <QPointer>
#include <QWidget>

class QLabel;

// batteryPanel, the battery panel of the main window's lower strip (346 x 56):
// power source and charge pictures with their captions, and the three
// lines "Power source:", "Battery status:", "Battery  left:".
class BatteryPanelView : public QWidget, public BatteryPanelControls {
    Q_OBJECT
public:
    explicit BatteryPanelView(QWidget* parent = nullptr);

    void showReadout(const BatteryReadout& readout) override;

    ImageBox* stateImageBox;      // (img_state)
    QLabel* sourceCaption;        // "Source" (Label6)
    ImageBox* chargeImageBox;     // (img_charge)
    QLabel* chargeCaption;        // "Charge" (Label7)
    QLabel* powerSourceCaption;   // "Power source:" (Label1)
    QLabel* batteryStatusCaption; // "Battery status:" (Label2)
    QLabel* batteryLeftCaption;   // "Battery  left:" (Label4)
    QLabel* powerSourceLabel;     // (lpowersource)
    QLabel* batteryStatusLabel;   // (lbatstatus)
    QLabel* batteryLifeLabel;     // (lbatlife)
};

// The battery panel and the logo, both placed in the main window's
// panel_main at (0, 5), the logo hidden.
struct BatteryStrip {
    QPointer<BatteryPanelView> batteryPanel; // (panel_bat)
    QPointer<PictureBox> logoPicture;        // (logopic)
};
BatteryStrip makeBatteryStrip(QWidget* panel_main);

// Loads "skin_logo.jpg" from `folder` into the logo when it is there and
// readable; otherwise the built-in logo stays.
bool loadLogoSkin(PictureBox& logoPicture, const QDir& folder);

// bat_disable: the logo in the panel's place, or the panel.
void showBatteryPanel(const BatteryStrip& strip, bool bat_disable);

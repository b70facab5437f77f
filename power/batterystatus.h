// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/battery.h"

#include <QString>
#include <cstdint>
#include <optional>

// Indices into zolbatimages, the ten 32 x 32 pictures of the battery panel
// and the tray icon.
enum ZolBatImage : int {
    kImgOnBattery = 0,      // green battery: running on battery
    kImgBatteryAndPlug = 1, // battery with mains plug: on mains with a battery
    kImgPlug = 2,           // mains plug alone: no battery, or source unknown
    kImgCharge0to20 = 3,
    kImgCharge21to40 = 4,
    kImgCharge41to60 = 5,
    kImgCharge61to90 = 6,
    kImgCharge91to100 = 7,
    kImgChargeUnknown = 8, // grey battery with a question mark
    kImgActivePlan = 9,    // red tick
    kZolBatImageCount = 10,
};

// Everything one refresh shows, computed from the power status.
struct BatteryReadout {
    QString powerSource;                 // powerSourceLabel
    int stateImage = kImgPlug;           // stateImageBox
    int chargeImage = kImgChargeUnknown; // chargeImageBox
    QString batteryStatus;               // batteryStatusLabel
    std::optional<QString> batteryLife;  // batteryLifeLabel; empty: left as it was
    std::optional<int> trayImage;        // empty: the tray icon stays as it was
    QString trayHint;

    bool operator==(const BatteryReadout&) const = default;
};

BatteryReadout batteryReadout(const platform::PowerStatus& status);

// The remaining battery time, "D:HH:MM d:h:m" from seconds; seconds are
// dropped, not rounded. (The timer's remaining-time text is another one.)
QString batteryLifeText(std::int32_t seconds);

// The charge picture for 0..100 %; kImgChargeUnknown above.
int chargeImage(int percent);

// The refresh timer runs exactly while this holds.
bool batteryPresent(const platform::PowerStatus& status);

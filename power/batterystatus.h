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
    kImgChargeUnknown = 8,  // grey battery with a question mark
    kImgActivePlan = 9,     // red tick
    kZolBatImageCount = 10,
};

// Everything one refresh shows, computed from the power status.
struct BatteryReadout {
    QString powersource;          // lpowersource
    int stateimage = kImgPlug;    // img_state
    int chargeimage = kImgChargeUnknown; // img_charge
    QString batstatus;            // lbatstatus
    std::optional<QString> batlife; // lbatlife; empty: left as it was
    std::optional<int> trayimage; // empty: the tray icon stays as it was
    QString trayhint;

    bool operator==(const BatteryReadout&) const = default;
};

BatteryReadout batteryreadout(const platform::PowerStatus& status);

// The remaining battery time, "D:HH:MM d:h:m" from seconds; seconds are
// dropped, not rounded. (The timer's remaining-time text is another one.)
QString batterylifetext(std::int32_t seconds);

// The charge picture for 0..100 %; kImgChargeUnknown above.
int chargeimage(int percent);

// The refresh timer runs exactly while this holds.
bool batterypresent(const platform::PowerStatus& status);

// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/batterystatus.h"

#include <QCoreApplication>

using platform::PowerStatus;

QString batteryLifeText(std::int32_t seconds) {
    const std::int32_t days = seconds / 86400;
    const std::int32_t hours = (seconds / 3600) % 24;
    const std::int32_t minutes = (seconds / 60) % 60;
    return QCoreApplication::translate("BatteryStatus", "%1:%2:%3 d:h:m")
        .arg(days)
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'));
}

int chargeImage(int percent) {
    if (percent < 0 || percent > 100)
        return kImgChargeUnknown;
    if (percent <= 20)
        return kImgCharge0to20;
    if (percent <= 40)
        return kImgCharge21to40;
    if (percent <= 60)
        return kImgCharge41to60;
    if (percent <= 90)
        return kImgCharge61to90;
    return kImgCharge91to100;
}

bool batteryPresent(const PowerStatus& status) {
    return (status.batteryFlag & PowerStatus::kFlagNoBattery) == 0;
}

BatteryReadout batteryReadout(const PowerStatus& status) {
    BatteryReadout out;
    switch (status.acLineStatus) {
    case PowerStatus::kOnBattery:
        out.powerSource = QCoreApplication::translate("BatteryStatus", "Battery");
        out.stateImage = kImgOnBattery;
        break;
    case PowerStatus::kOnMains:
        out.powerSource = QCoreApplication::translate("BatteryStatus", "Plugged in");
        out.stateImage = batteryPresent(status) ? kImgBatteryAndPlug : kImgPlug;
        break;
    default:
        out.powerSource = QCoreApplication::translate("BatteryStatus", "Unknown");
        out.stateImage = kImgPlug;
    }

    QString text = (status.batteryFlag & PowerStatus::kFlagCharging)
                       ? QCoreApplication::translate("BatteryStatus", "charging")
                       : QCoreApplication::translate("BatteryStatus", "not charging");
    if (!batteryPresent(status)) {
        out.batteryStatus = QCoreApplication::translate("BatteryStatus", "No battery");
        out.chargeImage = kImgChargeUnknown;
        out.trayImage = kImgBatteryAndPlug;
        out.trayHint = QStringLiteral("Quellwatt");
        return out;
    }

    const bool percentKnown = status.batteryLifePercent <= 100;
    if (percentKnown) {
        text = QStringLiteral("%1%, %2").arg(status.batteryLifePercent).arg(text);
        out.chargeImage = chargeImage(status.batteryLifePercent);
        out.trayImage = out.chargeImage;
    }
    // A battery whose charge is not known: the hint says so rather than
    // showing the code 255 as a percentage.
    out.trayHint =
        percentKnown ? QCoreApplication::translate("BatteryStatus", "ZOL - Battery %1%").arg(status.batteryLifePercent)
                     : QCoreApplication::translate("BatteryStatus", "ZOL - Battery Unknown");

    if (status.batteryLifeTime < 0) {
        out.batteryLife = QCoreApplication::translate("BatteryStatus", "Unknown");
    } else {
        out.batteryLife = batteryLifeText(status.batteryLifeTime);
        out.trayHint += QStringLiteral(", ") + *out.batteryLife + QCoreApplication::translate("BatteryStatus", " left");
    }
    out.batteryStatus = text;
    return out;
}

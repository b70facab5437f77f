#include "power/batterystatus.h"

using platform::PowerStatus;

QString batteryLifeText(std::int32_t seconds) {
    const std::int32_t days = seconds / 86400;
    const std::int32_t hours = (seconds / 3600) % 24;
    const std::int32_t minutes = (seconds / 60) % 60;
    return QStringLiteral("%1:%2:%3 d:h:m")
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
        out.powerSource = QStringLiteral("Battery");
        out.stateImage = kImgOnBattery;
        break;
    case PowerStatus::kOnMains:
        out.powerSource = QStringLiteral("Plugged in");
        out.stateImage = batteryPresent(status) ? kImgBatteryAndPlug : kImgPlug;
        break;
    default:
        out.powerSource = QStringLiteral("Unknown");
        out.stateImage = kImgPlug;
    }

    QString text =
        (status.batteryFlag & PowerStatus::kFlagCharging) ? QStringLiteral("charging") : QStringLiteral("not charging");
    if (!batteryPresent(status)) {
        out.batteryStatus = QStringLiteral("No battery");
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
    out.trayHint = percentKnown ? QStringLiteral("ZOL - Battery %1%").arg(status.batteryLifePercent)
                                : QStringLiteral("ZOL - Battery Unknown");

    if (status.batteryLifeTime < 0) {
        out.batteryLife = QStringLiteral("Unknown");
    } else {
        out.batteryLife = batteryLifeText(status.batteryLifeTime);
        out.trayHint += QStringLiteral(", ") + *out.batteryLife + QStringLiteral(" left");
    }
    out.batteryStatus = text;
    return out;
}

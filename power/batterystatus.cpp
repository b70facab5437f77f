#include "power/batterystatus.h"

using platform::PowerStatus;

QString batterylifetext(std::int32_t seconds) {
    const std::int32_t days = seconds / 86400;
    const std::int32_t hours = (seconds / 3600) % 24;
    const std::int32_t minutes = (seconds / 60) % 60;
    return QStringLiteral("%1:%2:%3 d:h:m")
        .arg(days)
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'));
}

int chargeimage(int percent) {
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

bool batterypresent(const PowerStatus& status) {
    return (status.BatteryFlag & PowerStatus::kFlagNoBattery) == 0;
}

BatteryReadout batteryreadout(const PowerStatus& status) {
    BatteryReadout out;
    switch (status.ACLineStatus) {
    case PowerStatus::kOnBattery:
        out.powersource = QStringLiteral("Battery");
        out.stateimage = kImgOnBattery;
        break;
    case PowerStatus::kOnMains:
        out.powersource = QStringLiteral("Plugged in");
        out.stateimage = batterypresent(status) ? kImgBatteryAndPlug : kImgPlug;
        break;
    default:
        out.powersource = QStringLiteral("Unknown");
        out.stateimage = kImgPlug;
    }

    QString text = (status.BatteryFlag & PowerStatus::kFlagCharging) ? QStringLiteral("charging")
                                                                      : QStringLiteral("not charging");
    if (!batterypresent(status)) {
        out.batstatus = QStringLiteral("No battery");
        out.chargeimage = kImgChargeUnknown;
        out.trayimage = kImgBatteryAndPlug;
        out.trayhint = QStringLiteral("Quellwatt");
        return out;
    }

    const bool percentknown = status.BatteryLifePercent <= 100;
    if (percentknown) {
        text = QStringLiteral("%1%, %2").arg(status.BatteryLifePercent).arg(text);
        out.chargeimage = chargeimage(status.BatteryLifePercent);
        out.trayimage = out.chargeimage;
    }
    // A battery whose charge is not known: the hint says so rather than
    // showing the code 255 as a percentage.
    out.trayhint = percentknown ? QStringLiteral("ZOL - Battery %1%").arg(status.BatteryLifePercent)
                                : QStringLiteral("ZOL - Battery Unknown");

    if (status.BatteryLifeTime < 0) {
        out.batlife = QStringLiteral("Unknown");
    } else {
        out.batlife = batterylifetext(status.BatteryLifeTime);
        out.trayhint += QStringLiteral(", ") + *out.batlife + QStringLiteral(" left");
    }
    out.batstatus = text;
    return out;
}

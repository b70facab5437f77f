// SPDX-License-Identifier: GPL-3.0-or-later

#include "control/programcontrol.h"

#include "core/daycount.h"
#include "power/batterystatus.h"

#include <QDateTime>

const char* taskStateName(TaskState state) {
    switch (state) {
    case TaskState::None:
        return "none";
    case TaskState::Armed:
        return "armed";
    case TaskState::Waiting:
        return "waiting";
    case TaskState::Confirming:
        return "confirming";
    }
    return "none";
}

BatterySnapshot batterySnapshot(const platform::PowerStatus& status) {
    using platform::PowerStatus;
    BatterySnapshot b;
    b.present = batteryPresent(status);
    b.percentage = status.batteryLifePercent <= 100 ? status.batteryLifePercent : -1;
    b.secondsLeft = status.batteryLifeTime >= 0 ? status.batteryLifeTime : -1;
    switch (status.acLineStatus) {
    case PowerStatus::kOnBattery:
        b.source = QStringLiteral("battery");
        break;
    case PowerStatus::kOnMains:
        b.source = QStringLiteral("mains");
        break;
    default:
        b.source = QStringLiteral("unknown");
    }
    if (!b.present)
        b.state = QStringLiteral("unknown");
    else if (status.batteryFlag & PowerStatus::kFlagCharging)
        b.state = QStringLiteral("charging");
    else if (status.acLineStatus == PowerStatus::kOnBattery)
        b.state = QStringLiteral("discharging");
    else if (status.acLineStatus == PowerStatus::kOnMains)
        b.state = QStringLiteral("not charging");
    else
        b.state = QStringLiteral("unknown");
    if (!b.present) {
        b.percentage = -1;
        b.secondsLeft = -1;
    }
    return b;
}

qint64 dayCountEpochSecs(double dayCount) {
    return QDateTime(dayCountDate(dayCount), dayCountTime(dayCount)).toSecsSinceEpoch();
}

double epochSecsDayCount(qint64 secs) {
    return toDayCount(QDateTime::fromSecsSinceEpoch(secs));
}

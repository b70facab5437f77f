// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The one scheduled task. `datetime` is a local wall-clock moment counted in
// days since 30 December 1899, the time of day as the fraction.
struct ScheduledTask {
    QString command;
    double datetime = 0.0;
    bool execdelayed = false;
    bool enabled = false;
    bool waitidle = false;
    bool disablewarning = false;
    int warningtime = 0;
    int maxawaytime = 0;

    bool operator==(const ScheduledTask&) const = default;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The main window's two timer pictures as the scheduler drives them.
class TimerImages {
public:
    virtual ~TimerImages() = default;
    // `img_timerstatus`: shown while a task is pending.
    virtual void setTimerStatusVisible(bool visible) = 0;
    // The hint of `img_timer`.
    virtual void setTimerHint(const QString& hint) = 0;
};

#pragma once

#include <QString>

// The main window's two timer pictures as the scheduler drives them.
class TimerImages {
public:
    virtual ~TimerImages() = default;
    // `img_timerstatus`: shown while a task is pending.
    virtual void settimerstatusvisible(bool visible) = 0;
    // The hint of `img_timer`.
    virtual void settimerhint(const QString& hint) = 0;
};

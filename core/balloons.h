// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What a balloon tells of, where that decides whether it takes the place of
// the balloon shown just before it.
enum class BalloonKind {
    Plain,
    // A task that waited for an idle CPU was released ("ZOL Timer execution
    // (cpuidle handler).").
    TaskReleased,
    // The scheduled task's command starts ("ZOL Timer execution.").
    TaskRun,
};

// One task's run is one notification: the balloon of its start takes the
// place of the balloon of its release just before it; every other balloon
// stands alone.
inline bool replacesPrevious(BalloonKind kind, BalloonKind previous) {
    return kind == BalloonKind::TaskRun && previous == BalloonKind::TaskReleased;
}

// The tray icon's balloon: a desktop notification with a title, a text
// (lines separated by CR LF) and a time-out in milliseconds.
class Balloons {
public:
    virtual ~Balloons() = default;
    virtual void showBalloon(const QString& title, const QString& text, int timeoutMs,
                             BalloonKind kind = BalloonKind::Plain) = 0;
};

#pragma once

#include <QString>

// The tray icon's balloon: a desktop notification with a title, a text
// (lines separated by CR LF) and a time-out in milliseconds.
class Balloons {
public:
    virtual ~Balloons() = default;
    virtual void showBalloon(const QString& title, const QString& text, int timeoutMs) = 0;
};

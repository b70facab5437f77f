// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "screenshot/screenshottaker.h"

#include <QObject>
#include <QTimer>

// The screenshot timers on QTimers of the event loop. Pending one-shot
// actions are dropped with this object.
class QtScreenshotTimers : public ScreenshotTimers {
public:
    QtScreenshotTimers();
    void startRepeating(int intervalMs, std::function<void()> tick) override;
    void stopRepeating() override;
    void later(int delayMs, std::function<void()> action) override;

private:
    QObject m_context;
    QTimer m_repeating; // screenshottimer
    std::function<void()> m_tick;
};

// The desktop's clipboard (QGuiApplication::clipboard()).
class SystemClipboard : public ScreenshotClipboard {
public:
    void setImage(const QImage& image) override;
};

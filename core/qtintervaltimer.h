// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/intervaltimer.h"

#include <QTimer>

#include <functional>

// IntervalTimer on a QTimer of the event loop. A stopped QTimer costs no
// wake-ups, which is what keeps the idle tray program quiet.
class QtIntervalTimer : public IntervalTimer {
public:
    explicit QtIntervalTimer(std::function<void()> onTimeout);

    void setInterval(int ms) override { m_timer.setInterval(ms); }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

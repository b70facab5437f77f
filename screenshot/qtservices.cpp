// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/qtservices.h"

#include <QClipboard>
#include <QGuiApplication>

QtScreenshotTimers::QtScreenshotTimers() {
    QObject::connect(&m_repeating, &QTimer::timeout, &m_context, [this] {
        if (m_tick)
            m_tick();
    });
}

void QtScreenshotTimers::startRepeating(int intervalMs, std::function<void()> tick) {
    m_tick = std::move(tick);
    m_repeating.start(intervalMs);
}

void QtScreenshotTimers::stopRepeating() {
    m_repeating.stop();
}

void QtScreenshotTimers::later(int delayMs, std::function<void()> action) {
    QTimer::singleShot(delayMs, &m_context, std::move(action));
}

void SystemClipboard::setImage(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}

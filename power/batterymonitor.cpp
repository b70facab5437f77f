// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/batterymonitor.h"

BatteryMonitor::BatteryMonitor(platform::Battery& source, BatteryTray& tray, QObject* parent)
    : QObject(parent), m_source(source), m_tray(tray) {
    batteryStatusTimer.setInterval(10000);
    connect(&batteryStatusTimer, &QTimer::timeout, this, &BatteryMonitor::batteryStatusTimerTimeout);
    // The signal arrives inside the bus's event processing, often as a burst
    // (one per changed property): one refresh after it, from the event loop.
    m_source.setChangedHandler([this] {
        if (m_broadcastPending)
            return;
        m_broadcastPending = true;
        QMetaObject::invokeMethod(this, &BatteryMonitor::broadcastQueued, Qt::QueuedConnection);
    });
}

BatteryMonitor::~BatteryMonitor() {
    m_source.setChangedHandler({});
}

void BatteryMonitor::updateBatteryStatus() {
    const platform::PowerStatus before = m_powerStatus;
    m_source.read(m_powerStatus);
    if (m_powerStatus != before)
        emit powerStatusChanged();
    const BatteryReadout readout = batteryReadout(m_powerStatus);
    if (m_panel)
        m_panel->showReadout(readout);
    // The tray host is told only what changed: every 10 seconds the same
    // picture would otherwise travel to it again.
    if (readout.trayImage && readout.trayImage != m_trayImage) {
        m_trayImage = readout.trayImage;
        m_tray.setTrayImage(*readout.trayImage);
    }
    if (!m_trayHint || readout.trayHint != *m_trayHint) {
        m_trayHint = readout.trayHint;
        m_tray.setTrayHint(readout.trayHint);
    }
}

void BatteryMonitor::applyTimerRule() {
    if (batteryPresent(m_powerStatus)) {
        if (!batteryStatusTimer.isActive())
            batteryStatusTimer.start();
    } else {
        batteryStatusTimer.stop();
    }
}

void BatteryMonitor::powerBroadcast() {
    updateBatteryStatus();
    applyTimerRule();
}

void BatteryMonitor::broadcastQueued() {
    m_broadcastPending = false;
    powerBroadcast();
}

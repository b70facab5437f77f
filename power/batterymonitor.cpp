#include "power/batterymonitor.h"

BatteryMonitor::BatteryMonitor(platform::Battery& source, BatteryTray& tray, QObject* parent)
    : QObject(parent), m_source(source), m_tray(tray) {
    batstatustimer.setInterval(10000);
    connect(&batstatustimer, &QTimer::timeout, this, &BatteryMonitor::batstatustimerTimer);
    // The signal arrives inside the bus's event processing, often as a burst
    // (one per changed property): one refresh after it, from the event loop.
    m_source.setChangedHandler([this] {
        if (m_broadcastpending)
            return;
        m_broadcastpending = true;
        QMetaObject::invokeMethod(this, &BatteryMonitor::broadcastqueued, Qt::QueuedConnection);
    });
}

BatteryMonitor::~BatteryMonitor() {
    m_source.setChangedHandler({});
}

void BatteryMonitor::updatebatterystatus() {
    m_source.read(m_powerstatus);
    const BatteryReadout readout = batteryreadout(m_powerstatus);
    if (m_panel)
        m_panel->showreadout(readout);
    // The tray host is told only what changed: every 10 seconds the same
    // picture would otherwise travel to it again.
    if (readout.trayimage && readout.trayimage != m_trayimage) {
        m_trayimage = readout.trayimage;
        m_tray.settrayimage(*readout.trayimage);
    }
    if (!m_trayhint || readout.trayhint != *m_trayhint) {
        m_trayhint = readout.trayhint;
        m_tray.settrayhint(readout.trayhint);
    }
}

void BatteryMonitor::applytimerrule() {
    if (batterypresent(m_powerstatus)) {
        if (!batstatustimer.isActive())
            batstatustimer.start();
    } else {
        batstatustimer.stop();
    }
}

void BatteryMonitor::powerbroadcast() {
    updatebatterystatus();
    applytimerrule();
}

void BatteryMonitor::broadcastqueued() {
    m_broadcastpending = false;
    powerbroadcast();
}

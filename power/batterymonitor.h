// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/battery.h"
#include "power/batterystatus.h"

#include <QObject>
#include <QTimer>
#include <optional>

// What the battery display needs from the main window: the tray icon's
// picture (an index into zolbatimages) and its hint.
class BatteryTray {
public:
    virtual ~BatteryTray() = default;
    virtual void setTrayImage(int index) = 0;
    virtual void setTrayHint(const QString& hint) = 0;
};

// The battery panel's labels and pictures (stateImageBox, chargeImageBox,
// powerSourceLabel, batteryStatusLabel, batteryLifeLabel).
class BatteryPanelControls {
public:
    virtual ~BatteryPanelControls() = default;
    // An empty batteryLife leaves batteryLifeLabel as it was.
    virtual void showReadout(const BatteryReadout& readout) = 0;
};

// The battery display's behaviour: reads the power status into
// `powerStatus` and refreshes the panel and the tray icon, every 10 seconds
// while a battery exists and whenever the power service signals a change.
class BatteryMonitor : public QObject {
    Q_OBJECT
public:
    // `source` and `tray` must outlive the monitor. The monitor listens to
    // the source's change signal from here on.
    BatteryMonitor(platform::Battery& source, BatteryTray& tray, QObject* parent = nullptr);
    ~BatteryMonitor() override;

    // Null while there is no panel (the refresh still reaches the tray).
    void setPanel(BatteryPanelControls* panel) { m_panel = panel; }

    // Reads the status and refreshes the panel, the tray icon and its hint.
    void updateBatteryStatus(); // (updatebatterystatus)
    // batteryStatusTimer runs exactly while the last status reports a battery.
    void applyTimerRule();
    // The power service's change signal: refresh, then the timer rule.
    void powerBroadcast();
    void batteryStatusTimerTimeout() { updateBatteryStatus(); } // (batstatustimerTimer)

    const platform::PowerStatus& powerStatus() const { return m_powerStatus; } // (powerstatus)
    QTimer batteryStatusTimer;                                                 // (batstatustimer)

signals:
    // A read found another power status than the one before.
    void powerStatusChanged();

private:
    void broadcastQueued();

    platform::Battery& m_source;
    BatteryTray& m_tray;
    BatteryPanelControls* m_panel = nullptr;
    platform::PowerStatus m_powerStatus;
    bool m_broadcastPending = false;
    std::optional<int> m_trayImage; // what the tray shows, as far as we set it
    std::optional<QString> m_trayHint;
};

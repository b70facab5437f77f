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
    virtual void settrayimage(int index) = 0;
    virtual void settrayhint(const QString& hint) = 0;
};

// The battery panel's labels and pictures (img_state, img_charge,
// lpowersource, lbatstatus, lbatlife).
class BatteryPanelControls {
public:
    virtual ~BatteryPanelControls() = default;
    // An empty batlife leaves lbatlife as it was.
    virtual void showreadout(const BatteryReadout& readout) = 0;
};

// The battery display's behaviour: reads the power status into
// `powerstatus` and refreshes the panel and the tray icon, every 10 seconds
// while a battery exists and whenever the power service signals a change.
class BatteryMonitor : public QObject {
    Q_OBJECT
public:
    // `source` and `tray` must outlive the monitor. The monitor listens to
    // the source's change signal from here on.
    BatteryMonitor(platform::Battery& source, BatteryTray& tray, QObject* parent = nullptr);
    ~BatteryMonitor() override;

    // Null while there is no panel (the refresh still reaches the tray).
    void setpanel(BatteryPanelControls* panel) { m_panel = panel; }

    // Reads the status and refreshes the panel, the tray icon and its hint.
    void updatebatterystatus();
    // batstatustimer runs exactly while the last status reports a battery.
    void applytimerrule();
    // The power service's change signal: refresh, then the timer rule.
    void powerbroadcast();
    void batstatustimerTimer() { updatebatterystatus(); }

    const platform::PowerStatus& powerstatus() const { return m_powerstatus; }
    QTimer batstatustimer;

private:
    void broadcastqueued();

    platform::Battery& m_source;
    BatteryTray& m_tray;
    BatteryPanelControls* m_panel = nullptr;
    platform::PowerStatus m_powerstatus;
    bool m_broadcastpending = false;
    std::optional<int> m_trayimage;   // what the tray shows, as far as we set it
    std::optional<QString> m_trayhint;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/settings.h"
#include "platform/powerprofiles.h"

#include <QObject>
#include <functional>

// The favourite plans' controls on the main window: for slot 0, 1, 2 the
// button b1..b3, the picture img1..img3 with its check mark chk1..chk3 and
// the power menu item pm1..pm3.
class PowerPlanControls {
public:
    virtual ~PowerPlanControls() = default;
    // Caption of the button and the menu item, hint of the picture.
    virtual void setPlanName(int slot, const QString& name) = 0;
    // Marked: the red tick in the check picture, the menu item checked
    // without its triangle; unmarked: no tick, unchecked, triangle back.
    virtual void setPlanMark(int slot, bool marked) = 0;
};

// The three favourite power plans: their names on the controls, the mark of
// the active one, the switch. Plans are the platform's power profiles; the
// stored ids (pp_1g..pp_3g) are profile names.
class PowerPlans : public QObject {
    Q_OBJECT
public:
    // `params` and `profiles` must outlive this object.
    PowerPlans(Settings& params, platform::PowerProfiles& profiles, QObject* parent = nullptr);
    ~PowerPlans() override;

    // Null while the plan controls don't exist (removed at start with
    // pp_disable): names and marks then touch nothing.
    void setControls(PowerPlanControls* controls) { m_controls = controls; }
    // What "-> Power Settings" starts (the desktop's power settings).
    void setOpenPowerSettings(std::function<void()> open) { m_openPowerSettings = std::move(open); }

    // The plan names onto the controls (the CPU meter's labels are the
    // main window's part of its updatePowerLabels).
    void updatePowerLabels(); // (updatepowerlabels)
    // Marks every favourite whose id occurs in the active profile's text.
    void checkActivePowerPlan(); // (checkactivepowerplan)
    // Switch to favourite 1, 2, 3; then the marks follow.
    void planButton1Click() { switchTo(0); } // (b1Click)
    void planButton2Click() { switchTo(1); } // (b2Click)
    void planButton3Click() { switchTo(2); } // (b3Click)
    void switchTo(int slot);
    void powerSettingsClick(); // "-> Power Settings" menu item (pm_cplClick)

    // Milliseconds to pause after a switch before the marks are read.
    int ppSwitchDelay = 0; // (ppswitchdelay)

    // The active profile's text as checkActivePowerPlan last read it.
    const QString& activeProfile() const { return m_activeProfile; }

    static QString planName(const Settings& params, int slot);
    static QString planId(const Settings& params, int slot);

signals:
    // The service says the active profile (or its list) changed, or a
    // switch was asked for.
    void profilesChanged();

private:
    Settings& m_params;
    platform::PowerProfiles& m_profiles;
    PowerPlanControls* m_controls = nullptr;
    std::function<void()> m_openPowerSettings;
    bool m_recheckPending = false;
    QString m_activeProfile;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/powerplans.h"

#include <QThread>

PowerPlans::PowerPlans(Settings& params, platform::PowerProfiles& profiles, QObject* parent)
    : QObject(parent), m_params(params), m_profiles(profiles) {
    // A profile chosen elsewhere (the desktop's own switch) moves the mark at
    // once. The signal comes inside the bus's processing: re-read from the
    // event loop, once per burst.
    m_profiles.setChangedHandler([this] {
        if (m_recheckPending)
            return;
        m_recheckPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_recheckPending = false;
                checkActivePowerPlan();
                emit profilesChanged();
            },
            Qt::QueuedConnection);
    });
}

PowerPlans::~PowerPlans() {
    m_profiles.setChangedHandler({});
}

QString PowerPlans::planName(const Settings& params, int slot) {
    switch (slot) {
    case 0:
        return params.pp_1;
    case 1:
        return params.pp_2;
    default:
        return params.pp_3;
    }
}

QString PowerPlans::planId(const Settings& params, int slot) {
    switch (slot) {
    case 0:
        return params.pp_1g;
    case 1:
        return params.pp_2g;
    default:
        return params.pp_3g;
    }
}

void PowerPlans::updatePowerLabels() {
    if (m_params.pp_disable || !m_controls)
        return;
    for (int slot = 0; slot < 3; ++slot)
        m_controls->setPlanName(slot, planName(m_params, slot));
}

void PowerPlans::checkActivePowerPlan() {
    if (m_params.pp_disable || !m_controls) {
        m_activeProfile.clear();
        return;
    }
    for (int slot = 0; slot < 3; ++slot)
        m_controls->setPlanMark(slot, false);
    const QString active = QString::fromStdString(m_profiles.activeProfile());
    m_activeProfile = active;
    if (active.isEmpty())
        return;
    // Each favourite on its own: two favourites naming the same profile are
    // both marked. The comparison is case-sensitive, an empty id never matches.
    for (int slot = 0; slot < 3; ++slot) {
        const QString id = planId(m_params, slot);
        if (!id.isEmpty() && active.contains(id, Qt::CaseSensitive))
            m_controls->setPlanMark(slot, true);
    }
}

void PowerPlans::switchTo(int slot) {
    const QString id = planId(m_params, slot);
    // An empty id names no profile: there is nothing to ask for. Otherwise
    // the id goes as stored; a refusal shows only as the unchanged mark.
    if (!id.isEmpty())
        m_profiles.setActiveProfile(id.toStdString());
    if (ppSwitchDelay > 0)
        QThread::msleep(static_cast<unsigned long>(ppSwitchDelay));
    checkActivePowerPlan();
    emit profilesChanged();
}

void PowerPlans::powerSettingsClick() {
    if (m_openPowerSettings)
        m_openPowerSettings();
}

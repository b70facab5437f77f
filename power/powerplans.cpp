#include "power/powerplans.h"

#include <QThread>

PowerPlans::PowerPlans(Settings& params, platform::PowerProfiles& profiles, QObject* parent)
    : QObject(parent), m_params(params), m_profiles(profiles) {
    // A profile chosen elsewhere (the desktop's own switch) moves the mark at
    // once. The signal comes inside the bus's processing: re-read from the
    // event loop, once per burst.
    m_profiles.setChangedHandler([this] {
        if (m_recheckpending)
            return;
        m_recheckpending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_recheckpending = false;
                checkactivepowerplan();
            },
            Qt::QueuedConnection);
    });
}

PowerPlans::~PowerPlans() {
    m_profiles.setChangedHandler({});
}

QString PowerPlans::planname(const Settings& params, int slot) {
    switch (slot) {
    case 0:
        return params.pp_1;
    case 1:
        return params.pp_2;
    default:
        return params.pp_3;
    }
}

QString PowerPlans::planid(const Settings& params, int slot) {
    switch (slot) {
    case 0:
        return params.pp_1g;
    case 1:
        return params.pp_2g;
    default:
        return params.pp_3g;
    }
}

void PowerPlans::updatepowerlabels() {
    if (m_params.pp_disable || !m_controls)
        return;
    for (int slot = 0; slot < 3; ++slot)
        m_controls->setplanname(slot, planname(m_params, slot));
}

void PowerPlans::checkactivepowerplan() {
    if (m_params.pp_disable || !m_controls)
        return;
    for (int slot = 0; slot < 3; ++slot)
        m_controls->setplanmark(slot, false);
    const QString active = QString::fromStdString(m_profiles.activeProfile());
    if (active.isEmpty())
        return;
    // Each favourite on its own: two favourites naming the same profile are
    // both marked. The comparison is case-sensitive, an empty id never matches.
    for (int slot = 0; slot < 3; ++slot) {
        const QString id = planid(m_params, slot);
        if (!id.isEmpty() && active.contains(id, Qt::CaseSensitive))
            m_controls->setplanmark(slot, true);
    }
}

void PowerPlans::switchto(int slot) {
    const QString id = planid(m_params, slot);
    // An empty id names no profile: there is nothing to ask for. Otherwise
    // the id goes as stored; a refusal shows only as the unchanged mark.
    if (!id.isEmpty())
        m_profiles.setActiveProfile(id.toStdString());
    if (ppswitchdelay > 0)
        QThread::msleep(static_cast<unsigned long>(ppswitchdelay));
    checkactivepowerplan();
}

void PowerPlans::pm_cplClick() {
    if (m_openpowersettings)
        m_openpowersettings();
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/settings.h"
#include "platform/powerprofiles.h"

#include <QList>
#include <QString>

// One row of the configuration dialog's list of all power plans: the
// caption (plan name) and the second column (the id a favourite stores).
struct PlanListRow {
    QString caption;
    QString id;
    bool placeholder = false; // the "Please update the table" row: no second column, not a plan

    bool operator==(const PlanListRow&) const = default;
};

// The list as the dialog opens it: the one placeholder row.
QList<PlanListRow> placeholderPlanList();

// "Update available plans table": every profile the platform offers, in its
// order; empty when there are none or the service is absent.
QList<PlanListRow> listPowerPlans(platform::PowerProfiles& profiles);

// The name a profile is listed under: the favourites' default names for the
// three standard profiles, the profile's own name for any other.
QString profileDisplayName(const QString& profile);

// The favourites grid's rows 1..3 (slot 0..2): name and id of each.
struct FavouriteGrid {
    QString name[3];
    QString id[3];
};
FavouriteGrid favouriteGrid(const Settings& params);

// The list's pop-up menu opens only over a row that has the focus.
bool canShowPlanPopup(const QList<PlanListRow>& rows, int focusedRow);

// "Set as favorite Power Plan 1..3": copies the focused row's caption and id
// into the grid row of `slot`. Nothing happens (false) when no row has the
// focus, the slot is out of range, or the row is the placeholder.
bool setAsFavorite(FavouriteGrid& grid, int slot, const QList<PlanListRow>& rows, int focusedRow);

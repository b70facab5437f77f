// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/powerplanlist.h"

#include "power/powerplans.h"

QList<PlanListRow> placeholderPlanList() {
    return {PlanListRow{QStringLiteral("Please update the table"), QString(), true}};
}

QString profileDisplayName(const QString& profile) {
    if (profile == QLatin1String("power-saver"))
        return QStringLiteral("Power Saver");
    if (profile == QLatin1String("balanced"))
        return QStringLiteral("Balanced");
    if (profile == QLatin1String("performance"))
        return QStringLiteral("High Performance");
    return profile;
}

QList<PlanListRow> listPowerPlans(platform::PowerProfiles& profiles) {
    QList<PlanListRow> rows;
    for (const std::string& name : profiles.profiles()) {
        const QString id = QString::fromStdString(name);
        rows.append(PlanListRow{profileDisplayName(id), id, false});
    }
    return rows;
}

FavouriteGrid favouriteGrid(const Settings& params) {
    FavouriteGrid grid;
    for (int slot = 0; slot < 3; ++slot) {
        grid.name[slot] = PowerPlans::planName(params, slot);
        grid.id[slot] = PowerPlans::planId(params, slot);
    }
    return grid;
}

bool canShowPlanPopup(const QList<PlanListRow>& rows, int focusedRow) {
    return focusedRow >= 0 && focusedRow < rows.size();
}

bool setAsFavorite(FavouriteGrid& grid, int slot, const QList<PlanListRow>& rows, int focusedRow) {
    if (slot < 0 || slot > 2 || !canShowPlanPopup(rows, focusedRow))
        return false;
    const PlanListRow& row = rows.at(focusedRow);
    if (row.placeholder)
        return false;
    grid.name[slot] = row.caption;
    grid.id[slot] = row.id;
    return true;
}

#include "power/powerplanlist.h"

#include "power/powerplans.h"

QList<PlanListRow> placeholderplanlist() {
    return {PlanListRow{QStringLiteral("Please update the table"), QString(), true}};
}

QString profiledisplayname(const QString& profile) {
    if (profile == QLatin1String("power-saver"))
        return QStringLiteral("Power Saver");
    if (profile == QLatin1String("balanced"))
        return QStringLiteral("Balanced");
    if (profile == QLatin1String("performance"))
        return QStringLiteral("High Performance");
    return profile;
}

QList<PlanListRow> listpowerplans(platform::PowerProfiles& profiles) {
    QList<PlanListRow> rows;
    for (const std::string& name : profiles.profiles()) {
        const QString id = QString::fromStdString(name);
        rows.append(PlanListRow{profiledisplayname(id), id, false});
    }
    return rows;
}

FavouriteGrid favouritegrid(const Settings& params) {
    FavouriteGrid grid;
    for (int slot = 0; slot < 3; ++slot) {
        grid.name[slot] = PowerPlans::planname(params, slot);
        grid.id[slot] = PowerPlans::planid(params, slot);
    }
    return grid;
}

bool canshowplanpopup(const QList<PlanListRow>& rows, int focusedrow) {
    return focusedrow >= 0 && focusedrow < rows.size();
}

bool setasfavorite(FavouriteGrid& grid, int slot, const QList<PlanListRow>& rows, int focusedrow) {
    if (slot < 0 || slot > 2 || !canshowplanpopup(rows, focusedrow))
        return false;
    const PlanListRow& row = rows.at(focusedrow);
    if (row.placeholder)
        return false;
    grid.name[slot] = row.caption;
    grid.id[slot] = row.id;
    return true;
}

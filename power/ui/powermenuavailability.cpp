#include "power/ui/powermenuavailability.h"

#include "power/poweravailability.h"

#include <QAction>
#include <QMenu>

void watchPowerAvailability(QMenu& menu, PowerActions& actions) {
    menu.setToolTipsVisible(true);
    for (QMenu* submenu : menu.findChildren<QMenu*>())
        submenu->setToolTipsVisible(true);
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, &actions] {
        const auto item = [&menu](PowerCommandId id) {
            return menu.findChild<QAction*>(QString::fromLatin1(powerCommand(id).objectName));
        };
        using Id = PowerCommandId;
        for (Id id : {Id::Shutdown, Id::Restart, Id::Sleep, Id::Hibernate, Id::ForceShutdown, Id::ForceRestart})
            if (QAction* action = item(id)) {
                action->setEnabled(true);
                action->setToolTip(QString());
            }
        for (const UnavailableCommand& command : unavailablePowerCommands(actions))
            if (QAction* action = item(command.id)) {
                action->setEnabled(false);
                action->setToolTip(QString::fromStdString(command.reason));
            }
    });
}

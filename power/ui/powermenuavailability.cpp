// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/ui/powermenuavailability.h"

#include "power/poweravailability.h"
#include "power/usertexttr.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

void watchPowerAvailability(QMenu& menu, PowerActions& actions) {
    menu.setToolTipsVisible(true);
    for (QMenu* submenu : menu.findChildren<QMenu*>())
        submenu->setToolTipsVisible(true);
    // The answers may come after the menu has gone.
    const auto ask = [menu = QPointer<QMenu>(&menu), &actions] {
        askPowerAvailability(actions, [menu](const PowerAvailability& availability) {
            if (!menu)
                return;
            for (PowerCommandId id : availability.commands)
                if (auto* action = menu->findChild<QAction*>(QString::fromLatin1(powerCommand(id).objectName))) {
                    action->setEnabled(availability.reason.empty());
                    action->setToolTip(translatedText(availability.reason));
                }
        });
    };
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, ask);
}

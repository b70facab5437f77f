#pragma once

class PowerActions;
class QMenu;

// Each time `menu` opens, its power command items (found by their object
// names, in the menu or its submenus) that the power service says can't run
// now are greyed out with the reason as their tooltip; the others are
// enabled again (unavailablePowerCommands).
void watchPowerAvailability(QMenu& menu, PowerActions& actions);

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class PowerActions;
class QMenu;

// The power command items of `menu` (found by their object names, in the
// menu or its submenus) that the power service says can't run now are
// greyed out with the reason as their tooltip, the others enabled
// (askPowerAvailability), asked each time the menu is about to show. The
// menu never waits for the answers: it shows what was answered last time
// (at the first opening every item enabled), and an item changes in place
// when its new answer comes, a few milliseconds later.
void watchPowerAvailability(QMenu& menu, PowerActions& actions);

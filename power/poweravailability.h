#pragma once

#include "power/powercommands.h"

#include <string>
#include <vector>

// Which power commands the power service says can't run now, asked each time
// the power menu opens (logind's CanPowerOff, CanReboot, CanSuspend,
// CanHibernate), so that the menu greys them out with the reason instead of
// offering a request that is bound to be refused. "challenge" (granted after
// a password) and no answer at all leave a command enabled.
struct UnavailableCommand {
    PowerCommandId id;
    std::string reason; // for the item's tooltip
};

std::vector<UnavailableCommand> unavailablePowerCommands(PowerActions& actions);

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/usertext.h"
#include "power/powercommands.h"

#include <functional>
#include <vector>

// Which power commands the power service says can't run now (logind's
// CanPowerOff, CanReboot, CanSuspend, CanHibernate), so that the menu greys
// them out with the reason instead of offering a request that is bound to be
// refused. "challenge" (granted after a password) and no answer at all leave
// a command enabled.
struct PowerAvailability {
    std::vector<PowerCommandId> commands; // the commands one answer is about
    platform::UserText reason;            // why they can't run, for the items' tooltip; empty: they can
};

// Asks about every request the power commands make; `told` gets each answer
// as it comes: at once where the actions wait for answers, from the event
// loop where they don't (platform::RequestOptions::asynchronous).
void askPowerAvailability(PowerActions& actions, const std::function<void(const PowerAvailability&)>& told);

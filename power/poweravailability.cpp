// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/poweravailability.h"

#include "platform/power.h"
#include "power/poweractions.h"

void askPowerAvailability(PowerActions& actions, const std::function<void(const PowerAvailability&)>& told) {
    using Id = PowerCommandId;
    using R = platform::PowerRequest;
    struct Asked {
        R request;
        const char* member; // logind's, named in the reason
        std::vector<Id> commands;
    };
    static const Asked asked[] = {
        {R::PowerOff, "CanPowerOff", {Id::Shutdown, Id::ForceShutdown}},
        {R::Reboot, "CanReboot", {Id::Restart, Id::ForceRestart}},
        {R::Suspend, "CanSuspend", {Id::Sleep}},
        {R::Hibernate, "CanHibernate", {Id::Hibernate}},
    };
    for (const Asked& a : asked)
        actions.canRequest(a.request, [&a, told](const std::string& answer) {
            PowerAvailability availability{a.commands, {}};
            if (answer == "na")
                availability.reason.form =
                    QT_TRANSLATE_NOOP("UserText", "Not available on this machine (logind's %1 answers \"%2\")");
            else if (answer == "no")
                availability.reason.form =
                    QT_TRANSLATE_NOOP("UserText", "Not allowed for this user (logind's %1 answers \"%2\")");
            if (!availability.reason.empty())
                availability.reason.arguments = {a.member, answer};
            told(availability);
        });
}

#include "power/poweravailability.h"

#include "platform/power.h"
#include "power/poweractions.h"

std::vector<UnavailableCommand> unavailablePowerCommands(PowerActions& actions) {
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
    std::vector<UnavailableCommand> out;
    for (const Asked& a : asked) {
        const std::string answer = actions.canRequest(a.request);
        // No answer: no service, or one that hangs; the rest is not asked.
        if (answer.empty())
            break;
        std::string reason;
        if (answer == "na")
            reason = "Not available on this machine";
        else if (answer == "no")
            reason = "Not allowed for this user";
        else
            continue;
        reason += std::string(" (logind's ") + a.member + " answers \"" + answer + "\")";
        for (Id id : a.commands)
            out.push_back({id, reason});
    }
    return out;
}

#include "app/singleinstance.h"

#include "platform/instance.h"

SingleInstance singleInstanceCheck(bool askToShow, const std::string& folder) {
    SingleInstance result;
    const std::string place = folder.empty() ? platform::instancefolder(result.problem) : folder;
    if (place.empty())
        return result;
    switch (platform::takeinstancelock(place, result.problem)) {
    case platform::InstanceLock::Taken:
        result.outcome = SingleInstance::Outcome::Start;
        result.showRequests = platform::listenforrequests(place);
        break;
    case platform::InstanceLock::Held:
        result.outcome = SingleInstance::Outcome::Running;
        if (askToShow)
            platform::sendrequest(place, kShowRequest);
        break;
    case platform::InstanceLock::Failed:
        break;
    }
    return result;
}

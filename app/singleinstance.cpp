// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/singleinstance.h"

#include "platform/instance.h"

SingleInstance singleInstanceCheck(bool askToShow, const std::string& folder) {
    SingleInstance result;
    const std::string place = folder.empty() ? platform::instanceFolder(result.problem) : folder;
    if (place.empty())
        return result;
    switch (platform::takeInstanceLock(place, result.problem)) {
    case platform::InstanceLock::Taken:
        result.outcome = SingleInstance::Outcome::Start;
        result.showRequests = platform::listenForRequests(place, result.problem);
        break;
    case platform::InstanceLock::Held:
        result.outcome = SingleInstance::Outcome::Running;
        if (askToShow)
            platform::sendRequest(place, kShowRequest, result.problem);
        break;
    case platform::InstanceLock::Failed:
        break;
    }
    return result;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DBusConnection;

// The machine's power profiles (power plans), each known by its name
// ("power-saver", "balanced", "performance" on power-profiles-daemon).
// A missing service is not an error: no profiles, no active one, a switch
// that does nothing.
class PowerProfiles {
public:
    virtual ~PowerProfiles() = default;
    // The profile names the service offers, in its order; empty when absent.
    virtual std::vector<std::string> profiles() = 0;
    // The text that names the active profile; empty when there is none or
    // the service is absent.
    virtual std::string activeProfile() = 0;
    // Asks for the given profile; false when refused or absent.
    virtual bool setActiveProfile(const std::string& name) = 0;
    // `changed` runs each time the service signals that its profiles or the
    // active one changed, inside the bus's event processing (schedule, don't
    // call back into the service from it).
    virtual void setChangedHandler(std::function<void()> changed) = 0;
};

class NullPowerProfiles : public PowerProfiles {
public:
    std::vector<std::string> profiles() override { return {}; }
    std::string activeProfile() override { return {}; }
    bool setActiveProfile(const std::string&) override { return false; }
    void setChangedHandler(std::function<void()>) override {}
};

// power-profiles-daemon (net.hadess.PowerProfiles) on the given system bus
// (the object must not outlive the bus); a null bus gives NullPowerProfiles.
std::unique_ptr<PowerProfiles> makePowerProfiles(DBusConnection* systemBus);

} // namespace platform

#pragma once

#include <memory>

namespace platform {

class DBusConnection;

// The machine's power requests: power off, reboot, sleep, hibernate and the
// cancelling of a scheduled shutdown. Each returns whether the service
// accepted the request; an absent or refusing service leaves the machine as
// it was and reports false.
class Power {
public:
    virtual ~Power() = default;
    // force: applications that object (inhibitors) are overridden as far as
    // the user's rights allow; without it they may refuse the request.
    virtual bool powerOff(bool force) = 0;
    virtual bool reboot(bool force) = 0;
    virtual bool suspend() = 0;
    virtual bool hibernate() = 0;
    virtual bool cancelScheduledShutdown() = 0;
};

// Does nothing and refuses everything.
class NullPower : public Power {
public:
    bool powerOff(bool) override { return false; }
    bool reboot(bool) override { return false; }
    bool suspend() override { return false; }
    bool hibernate() override { return false; }
    bool cancelScheduledShutdown() override { return false; }
};

// systemd-logind (org.freedesktop.login1) on the given system bus; a null
// bus gives NullPower.
std::unique_ptr<Power> makePower(DBusConnection* systemBus);

} // namespace platform

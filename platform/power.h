// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/refusal.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class DBusConnection;

// The requests whose availability the service tells before they are made.
enum class PowerRequest { PowerOff, Reboot, Suspend, Hibernate };

// The machine's power requests: power off, reboot, sleep, hibernate and the
// cancelling of a scheduled shutdown. Each returns whether the service
// accepted the request; an absent or refusing service leaves the machine as
// it was and reports false, and a refusal goes to RequestOptions::refused.
// With RequestOptions::asynchronous each returns whether the request went
// out, and a refusal is told when it comes.
class Power {
public:
    virtual ~Power() = default;
    // force: applications that object (inhibitors) are overridden where the
    // platform has a way; without it they may refuse the request.
    virtual bool powerOff(bool force) = 0;
    virtual bool reboot(bool force) = 0;
    virtual bool suspend() = 0;
    virtual bool hibernate() = 0;
    virtual bool cancelScheduledShutdown() = 0;
    // Whether the request would be granted now, as logind's CanPowerOff etc.
    // answer: "yes", "no" (not for this user), "challenge" (after a
    // password), "na" (the machine can't); empty when nothing answered.
    // `answered` is told before this returns, or with
    // RequestOptions::asynchronous when the answer comes.
    virtual void canRequest(PowerRequest request, std::function<void(const std::string&)> answered) = 0;
};

// Does nothing and refuses everything.
class NullPower : public Power {
public:
    bool powerOff(bool) override { return false; }
    bool reboot(bool) override { return false; }
    bool suspend() override { return false; }
    bool hibernate() override { return false; }
    bool cancelScheduledShutdown() override { return false; }
    void canRequest(PowerRequest, std::function<void(const std::string&)> answered) override {
        if (answered)
            answered({});
    }
};

// systemd-logind (org.freedesktop.login1) on the given system bus; a null
// bus gives NullPower.
std::unique_ptr<Power> makePower(DBusConnection* systemBus, RequestOptions options = {});

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/refusal.h"

#include <functional>
#include <memory>

namespace platform {

class DBusConnection;

// The user's own desktop session: log off, lock, switch user and the screen
// saver. A service's refusal goes to RequestOptions::refused; screenSaver()
// also reports whether a screen saver answered, so that its caller can tell
// the user when none did. With RequestOptions::asynchronous a request's
// result says only that it went out; its refusal is told when it comes.
class Session {
public:
    virtual ~Session() = default;
    // force: the session's programs are ended without asking them; without
    // it they may object. Returns whether the request was accepted.
    virtual bool logOff(bool force) = 0;
    virtual void lock() = 0;
    // The display manager's greeter, the session keeps running behind it.
    virtual void switchUser() = 0;
    // Starts the screen saver now; false when no screen saver service
    // answered. `answered` (may be empty) is told whether one did: before
    // this returns, or with RequestOptions::asynchronous when the answer
    // comes (this then returns whether the request went out).
    virtual bool screenSaver(std::function<void(bool answered)> answered) = 0;
};

class NullSession : public Session {
public:
    bool logOff(bool) override { return false; }
    void lock() override {}
    void switchUser() override {}
    bool screenSaver(std::function<void(bool)> answered) override {
        if (answered)
            answered(false);
        return false;
    }
};

// logind and the display manager on the system bus, the session manager and
// the screen saver on the session bus. Either bus may be null: the requests
// that need it then do nothing.
std::unique_ptr<Session> makeSession(DBusConnection* systemBus, DBusConnection* sessionBus,
                                     RequestOptions options = {});

} // namespace platform

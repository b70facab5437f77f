// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/refusal.h"
#include "platform/usertext.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Power;
class Session;
class Display;
class DBusConnection;
enum class PowerRequest;
} // namespace platform

// The power actions: plain functions without user interface. The Booleans
// say whether the system accepted the request (with
// platform::RequestOptions::asynchronous, as in the tray program, whether it
// went out); the menu tells the user when no screen saver answered. A
// service's refusal goes to platform::RequestOptions::refused, given when the
// actions are made (the verb prints it and fails, the tray program shows it
// in a balloon when the answer comes).
class PowerActions {
public:
    // Each accessor is called when its action first needs it, so a verb only
    // connects to the services it uses.
    struct Services {
        std::function<platform::Power&()> power;
        std::function<platform::Session&()> session;
        std::function<platform::Display&()> display;
        // Starts a command line (runProgram in the program).
        std::function<void(const std::string&)> run;
    };
    explicit PowerActions(Services services);

    bool doShutdown(bool force); // (doshutdown)
    bool doRestart(bool force);  // (dorestart)
    bool doLogOff(bool force);   // (dologoff)
    bool doSleep();              // (dosleep)
    bool doHibernate();          // (dohibernate)
    void doLockWorkstation();    // (dolockworkstation)
    void doSwitchUser();         // (doswitchuser)
    void doTurnScreenOff();      // (doturnscreenoff)
    // `answered` (may be empty) is told whether a screen saver answered, at
    // once or, when the actions don't wait for answers, once it is known.
    bool doScreenSaver(std::function<void(bool answered)> answered = {}); // (doscreensaver)
    void doAbortShutdown();                                               // (doabortshutdown)
    // False when the desktop has none of the known power settings programs.
    bool doPowerSettings();

    // Whether the power service would grant the request now ("yes", "no",
    // "challenge", "na"; empty without an answer), told to `answered` at once
    // or when it comes: platform::Power::canRequest.
    void canRequest(platform::PowerRequest request, std::function<void(const std::string&)> answered);

private:
    Services m_services;
};

// The actions on the real services: logind and the display manager on the
// system bus, the session manager and screen saver on the session bus, the
// X server of $DISPLAY. The buses are opened on first use and kept by the
// returned object. `options`: whether the user asks at the screen, and where
// refusals go.
std::unique_ptr<PowerActions> makePowerActions(platform::RequestOptions options = {});
// The same on connections the caller keeps open for longer than the actions
// (the tray program's own two): no second pair of connections.
std::unique_ptr<PowerActions> makePowerActions(platform::DBusConnection& systemBus,
                                               platform::DBusConnection& sessionBus,
                                               platform::RequestOptions options = {});

// A refusal in one line: the service, the request, the service's message and
// its error name ("org.freedesktop.login1 refused PowerOff: Access denied
// (org.freedesktop.DBus.Error.AccessDenied)"), the frame to be translated
// where a window or balloon shows it, the service's own words as it sent
// them; refusalText() is its English.
platform::UserText refusalUserText(const platform::Refusal& refusal);
std::string refusalText(const platform::Refusal& refusal);

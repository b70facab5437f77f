#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Power;
class Session;
class Display;
class DBusConnection;
} // namespace platform

// The power actions: plain functions without user interface that report
// nothing to the user. The Booleans say whether the system accepted the
// request; only doScreenSaver()'s is used (the menu tells the user when no
// screen saver answered).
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
    bool doScreenSaver();        // (doscreensaver)
    void doAbortShutdown();      // (doabortshutdown)
    // False when the desktop has none of the known power settings programs.
    bool doPowerSettings();

private:
    Services m_services;
};

// The actions on the real services: logind and the display manager on the
// system bus, the session manager and screen saver on the session bus, the
// X server of $DISPLAY. The buses are opened on first use and kept by the
// returned object.
std::unique_ptr<PowerActions> makePowerActions();
// The same on connections the caller keeps open for longer than the actions
// (the tray program's own two): no second pair of connections.
std::unique_ptr<PowerActions> makePowerActions(platform::DBusConnection& systemBus,
                                               platform::DBusConnection& sessionBus);


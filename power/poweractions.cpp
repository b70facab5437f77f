#include "power/poweractions.h"

#include "platform/dbus.h"
#include "platform/display.h"
#include "platform/power.h"
#include "platform/process.h"
#include "platform/session.h"
#include "power/launcher.h"

#include <cstdlib>
#include <cstring>

// The services behind each action, and the exact calls, are documented next
// to the calls in platform/linux/ (logindpower.cpp, desktopsession.cpp,
// x11display.cpp, compositordisplay.cpp).

PowerActions::PowerActions(Services services) : m_services(std::move(services)) {}

bool PowerActions::doShutdown(bool force) { return m_services.power().powerOff(force); }

bool PowerActions::doRestart(bool force) { return m_services.power().reboot(force); }

bool PowerActions::doLogOff(bool force) { return m_services.session().logOff(force); }

bool PowerActions::doSleep() { return m_services.power().suspend(); }

bool PowerActions::doHibernate() { return m_services.power().hibernate(); }

void PowerActions::doLockWorkstation() { m_services.session().lock(); }

void PowerActions::doSwitchUser() { m_services.session().switchUser(); }

void PowerActions::doTurnScreenOff() { m_services.display().turnScreenOff(); }

bool PowerActions::doScreenSaver() { return m_services.session().screenSaver(); }

void PowerActions::doAbortShutdown() { m_services.power().cancelScheduledShutdown(); }

bool PowerActions::doPowerSettings() {
    const std::string command = powerSettingsCommand();
    if (command.empty())
        return false;
    m_services.run(command);
    return true;
}

namespace {

struct Settings {
    const char* desktop; // as in $XDG_CURRENT_DESKTOP
    const char* program;
    const char* arguments;
};

// The desktops' power settings programs, in the order they are tried when
// none belongs to the current desktop.
const Settings kPowerSettings[] = {
    {"GNOME", "gnome-control-center", " power"},
    {"KDE", "systemsettings", " kcm_powerdevilprofilesconfig"},
    {"KDE", "systemsettings5", " powerdevilprofilesconfig"},
    {"XFCE", "xfce4-power-manager-settings", ""},
    {"MATE", "mate-power-preferences", ""},
    {"X-Cinnamon", "cinnamon-settings", " power"},
    {"LXQt", "lxqt-config-powermanagement", ""},
    {"Budgie", "budgie-control-center", " power"},
};

bool currentDesktopIs(const char* desktop) {
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    if (!current)
        return false;
    // A colon-separated list, e.g. "ubuntu:GNOME".
    const std::string list = std::string(":") + current + ":";
    return list.find(std::string(":") + desktop + ":") != std::string::npos;
}

// Owns the connections and platform objects, made when first asked for.
struct RealServices {
    platform::DBusConnectionHandle systemBus = platform::openSystemBus();
    platform::DBusConnectionHandle sessionBus = platform::openSessionBus();
    std::unique_ptr<platform::Power> power;
    std::unique_ptr<platform::Session> session;
    std::unique_ptr<platform::Display> display;
};

class OwningPowerActions : public PowerActions {
public:
    explicit OwningPowerActions(std::shared_ptr<RealServices> s)
        : PowerActions(Services{
              [s]() -> platform::Power& {
                  if (!s->power)
                      s->power = platform::makePower(s->systemBus.get());
                  return *s->power;
              },
              [s]() -> platform::Session& {
                  if (!s->session)
                      s->session = platform::makeSession(s->systemBus.get(), s->sessionBus.get());
                  return *s->session;
              },
              [s]() -> platform::Display& {
                  if (!s->display)
                      s->display = platform::makeDisplay(s->sessionBus.get());
                  return *s->display;
              },
              [](const std::string& commandLine) { runProgram(commandLine); },
          }) {}
};

} // namespace

std::string powerSettingsCommand() {
    for (int pass = 0; pass < 2; ++pass) {
        for (const Settings& s : kPowerSettings) {
            if (pass == 0 && !currentDesktopIs(s.desktop))
                continue;
            if (!platform::findProgram(s.program).empty())
                return std::string(s.program) + s.arguments;
        }
    }
    return {};
}

std::string powerSettingsPrograms() {
    std::string list;
    for (const Settings& s : kPowerSettings)
        list += (list.empty() ? "" : ", ") + std::string(s.program);
    return list;
}

std::unique_ptr<PowerActions> makePowerActions() {
    return std::make_unique<OwningPowerActions>(std::make_shared<RealServices>());
}

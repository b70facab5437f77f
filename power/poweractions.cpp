#include "power/poweractions.h"

#include "platform/dbus.h"
#include "platform/display.h"
#include "platform/power.h"
#include "platform/powersettings.h"
#include "platform/session.h"
#include "power/launcher.h"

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
    const std::string command = platform::powerSettingsCommand();
    if (command.empty())
        return false;
    m_services.run(command);
    return true;
}

namespace {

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

std::unique_ptr<PowerActions> makePowerActions() {
    return std::make_unique<OwningPowerActions>(std::make_shared<RealServices>());
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/poweractions.h"

#include "platform/dbus.h"
#include "platform/display.h"
#include "platform/power.h"
#include "platform/powersettings.h"
#include "platform/session.h"
#include "power/launcher.h"

// The services behind each action, and the exact calls, are documented next
// to the calls in platform/linux/ (dbus/logindpower.cpp, dbus/desktopsession.cpp,
// x11/x11display.cpp, wayland/compositordisplay.cpp).

PowerActions::PowerActions(Services services) : m_services(std::move(services)) {}

bool PowerActions::doShutdown(bool force) {
    return m_services.power().powerOff(force);
}

bool PowerActions::doRestart(bool force) {
    return m_services.power().reboot(force);
}

bool PowerActions::doLogOff(bool force) {
    return m_services.session().logOff(force);
}

bool PowerActions::doSleep() {
    return m_services.power().suspend();
}

bool PowerActions::doHibernate() {
    return m_services.power().hibernate();
}

void PowerActions::doLockWorkstation() {
    m_services.session().lock();
}

void PowerActions::doSwitchUser() {
    m_services.session().switchUser();
}

void PowerActions::doTurnScreenOff() {
    m_services.display().turnScreenOff();
}

bool PowerActions::doScreenSaver(std::function<void(bool)> answered) {
    return m_services.session().screenSaver(std::move(answered));
}

void PowerActions::doAbortShutdown() {
    m_services.power().cancelScheduledShutdown();
}

void PowerActions::canRequest(platform::PowerRequest request, std::function<void(const std::string&)> answered) {
    m_services.power().canRequest(request, std::move(answered));
}

platform::UserText refusalUserText(const platform::Refusal& refusal) {
    static const char* const forms[2][2] = {
        // [has a message][has an error name]
        {QT_TRANSLATE_NOOP("UserText", "%1 refused %2"), QT_TRANSLATE_NOOP("UserText", "%1 refused %2 (%3)")},
        {QT_TRANSLATE_NOOP("UserText", "%1 refused %2: %3"), QT_TRANSLATE_NOOP("UserText", "%1 refused %2: %3 (%4)")},
    };
    platform::UserText text{forms[!refusal.message.empty()][!refusal.error.empty()],
                            {refusal.service, refusal.request}};
    for (const std::string* part : {&refusal.message, &refusal.error})
        if (!part->empty())
            text.arguments.push_back(*part);
    return text;
}

std::string refusalText(const platform::Refusal& refusal) {
    return refusalUserText(refusal).english();
}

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
    platform::DBusConnectionHandle ownSystemBus;
    platform::DBusConnectionHandle ownSessionBus;
    platform::DBusConnection* systemBus = nullptr;
    platform::DBusConnection* sessionBus = nullptr;
    platform::RequestOptions options;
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
                      s->power = platform::makePower(s->systemBus, s->options);
                  return *s->power;
              },
              [s]() -> platform::Session& {
                  if (!s->session)
                      s->session = platform::makeSession(s->systemBus, s->sessionBus, s->options);
                  return *s->session;
              },
              [s]() -> platform::Display& {
                  if (!s->display)
                      s->display = platform::makeDisplay(s->sessionBus);
                  return *s->display;
              },
              [](const std::string& commandLine) { runProgram(commandLine); },
          }) {}
};

} // namespace

std::unique_ptr<PowerActions> makePowerActions(platform::RequestOptions options) {
    auto services = std::make_shared<RealServices>();
    services->options = std::move(options);
    services->ownSystemBus = platform::openSystemBus();
    services->ownSessionBus = platform::openSessionBus();
    services->systemBus = services->ownSystemBus.get();
    services->sessionBus = services->ownSessionBus.get();
    return std::make_unique<OwningPowerActions>(services);
}

std::unique_ptr<PowerActions> makePowerActions(platform::DBusConnection& systemBus,
                                               platform::DBusConnection& sessionBus, platform::RequestOptions options) {
    auto services = std::make_shared<RealServices>();
    services->options = std::move(options);
    services->systemBus = &systemBus;
    services->sessionBus = &sessionBus;
    return std::make_unique<OwningPowerActions>(services);
}

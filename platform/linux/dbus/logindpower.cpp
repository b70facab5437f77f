// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/dbusconnection.h"
#include "platform/power.h"

#include <systemd/sd-bus.h>

// systemd-logind's manager, see
// https://www.freedesktop.org/software/systemd/man/org.freedesktop.login1.html
//
// The exact calls (service org.freedesktop.login1, object
// /org/freedesktop/login1, interface org.freedesktop.login1.Manager), with
// `interactive` the RequestOptions' (true when the user asked at the screen):
//   powerOff(force)  PowerOff(interactive)
//   reboot(force)    Reboot(interactive)
//   suspend()        Suspend(interactive)
//   hibernate()      Hibernate(interactive)
//   cancelScheduledShutdown()  CancelScheduledShutdown()
//   canRequest()     CanPowerOff(), CanReboot(), CanSuspend(), CanHibernate()
//
// logind honours the applications' block inhibitors (and gives delay
// inhibitors their time). Overriding them takes polkit's
// power-off-ignore-inhibit (reboot-ignore-inhibit, ...), which the usual
// policies grant after a password: with interactive = true polkit's agent
// asks the user for it, as the desktop's own menu does; with interactive =
// false (the timer, the remote pages) nobody is asked and logind refuses
// with InteractiveAuthorizationRequired. logind has no forced form of these
// calls of its own, so force asks the same (root overrides inhibitors
// anyway). A refusal goes to RequestOptions::refused with logind's error.
//
// An interactive request waits up to kInteractiveCallTimeoutUsec (ten
// minutes), as long as a person may take over the password. In the tray
// program (RequestOptions::asynchronous) nothing waits: the request goes out
// and its answer, a refusal told, comes through the event loop, so that the
// program keeps serving its hot keys, timer and remote pages meanwhile; the
// availability (Can...) is asked the same way each time the power menu opens.

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";

// Asked each time the power menu opens. Waiting (a verb): a logind that
// hangs must not hold up the menu for long; without waiting the answer
// changes the open menu when it comes.
constexpr std::uint64_t kCanTimeoutUsec = 500'000;

class LogindPower : public Power {
public:
    LogindPower(DBusConnection& bus, RequestOptions options) : m_bus(bus), m_options(std::move(options)) {}

    bool powerOff(bool) override { return request("PowerOff"); }
    bool reboot(bool) override { return request("Reboot"); }
    bool suspend() override { return request("Suspend"); }
    bool hibernate() override { return request("Hibernate"); }
    bool cancelScheduledShutdown() override {
        return callAs(m_bus, m_options.asynchronous, tellRefusal(m_options, kService, "CancelScheduledShutdown"), 0,
                      kService, kPath, kManager, "CancelScheduledShutdown", nullptr);
    }

    void canRequest(PowerRequest request, std::function<void(const std::string&)> answered) override {
        static const char* const members[] = {"CanPowerOff", "CanReboot", "CanSuspend", "CanHibernate"};
        const auto read = [answered = std::move(answered)](DBusConnection::Answer& answer) {
            const char* text = nullptr;
            if (answer.result != CallResult::Ok || sd_bus_message_read(answer.reply.get(), "s", &text) < 0 || !text)
                text = "";
            if (answered)
                answered(text);
        };
        callAs(m_bus, m_options.asynchronous, read, m_options.asynchronous ? kUiCallTimeoutUsec : kCanTimeoutUsec,
               kService, kPath, kManager, members[static_cast<int>(request)], nullptr);
    }

private:
    bool request(const char* member) {
        const std::uint64_t timeout = m_options.interactive ? kInteractiveCallTimeoutUsec : 0;
        return callAs(m_bus, m_options.asynchronous, tellRefusal(m_options, kService, member), timeout, kService, kPath,
                      kManager, member, "b", static_cast<int>(m_options.interactive));
    }

    DBusConnection& m_bus;
    RequestOptions m_options;
};

} // namespace

std::unique_ptr<Power> makePower(DBusConnection* systemBus, RequestOptions options) {
    if (!systemBus)
        return std::make_unique<NullPower>();
    return std::make_unique<LogindPower>(*systemBus, std::move(options));
}

} // namespace platform

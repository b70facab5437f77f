#include "platform/linux/dbusconnection.h"
#include "platform/power.h"

// systemd-logind's manager, see
// https://www.freedesktop.org/software/systemd/man/org.freedesktop.login1.html
//
// The exact calls (service org.freedesktop.login1, object
// /org/freedesktop/login1, interface org.freedesktop.login1.Manager):
//   powerOff(false)  PowerOff(interactive = false)
//   powerOff(true)   PowerOff(interactive = true)
//   reboot(false)    Reboot(interactive = false)
//   reboot(true)     Reboot(interactive = true)
//   suspend()        Suspend(interactive = false)
//   hibernate()      Hibernate(interactive = false)
//   cancelScheduledShutdown()  CancelScheduledShutdown()
//
// Not forced: logind honours the applications' block inhibitors (and gives
// delay inhibitors their time); with interactive = false polkit may not ask
// the user for the right to override them, so an objecting application
// refuses the request. Forced: interactive = true lets polkit grant the
// override (power-off-ignore-inhibit) as far as the user's rights allow,
// asking for authentication where its policy says so; root overrides them
// anyway. Sleep and hibernate have no forced form: an application that
// blocks them is obeyed.

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";

class LogindPower : public Power {
public:
    explicit LogindPower(DBusConnection& bus) : m_bus(bus) {}

    bool powerOff(bool force) override { return request("PowerOff", force); }
    bool reboot(bool force) override { return request("Reboot", force); }
    bool suspend() override { return request("Suspend", false); }
    bool hibernate() override { return request("Hibernate", false); }
    bool cancelScheduledShutdown() override {
        return m_bus.call(kService, kPath, kManager, "CancelScheduledShutdown") == CallResult::Ok;
    }

private:
    bool request(const char* member, bool interactive) {
        return m_bus.call(kService, kPath, kManager, member, "b", static_cast<int>(interactive)) == CallResult::Ok;
    }
    DBusConnection& m_bus;
};

} // namespace

std::unique_ptr<Power> makePower(DBusConnection* systemBus) {
    if (!systemBus)
        return std::make_unique<NullPower>();
    return std::make_unique<LogindPower>(*systemBus);
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/display.h"
#include "platform/linux/dbus/dbusconnection.h"

// In a Wayland session the compositor owns the outputs: the screen goes off
// through the desktop's own interface on the session bus, the first that
// takes the request of:
//   KDE Plasma 6  org.kde.Solid.PowerManagement /org/kde/Solid/PowerManagement/Actions/DPMSControl
//                 org.kde.Solid.PowerManagement.Actions.DPMSControl.turnOffScreen()
//                 (PowerDevil, which asks KWin's DPMS:
//                 https://invent.kde.org/plasma/powerdevil/-/blob/master/daemon/actions/bundled/org.kde.Solid.PowerManagement.Actions.DPMSControl.xml)
//   KDE Plasma 5  where PowerDevil refuses that call: its global shortcut,
//                 org.kde.kglobalaccel /component/org_kde_powerdevil
//                 org.kde.kglobalaccel.Component.invokeShortcut("Turn Off Screen")
//   GNOME         org.gnome.Mutter.DisplayConfig /org/gnome/Mutter/DisplayConfig, its property
//                 PowerSaveMode set to 3 (off; 0 on, 1 standby, 2 suspend):
//                 https://gitlab.gnome.org/GNOME/mutter/-/blob/main/data/dbus-interfaces/org.gnome.Mutter.DisplayConfig.xml
//   otherwise     the screen saver, org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver
//                 org.freedesktop.ScreenSaver.SetActive(true)
//                 (https://specifications.freedesktop.org/idle-inhibit-spec/latest/), which
//                 blanks the screen and leaves its power to the desktop.
// Each call waits at most kUiCallTimeoutUsec, so a hanging service does not
// hold up the menu. Input wakes the screen again.

namespace platform {
namespace {

constexpr std::uint32_t kMutterPowerSaveOff = 3;

class CompositorDisplay : public Display {
public:
    explicit CompositorDisplay(DBusConnection& bus) : m_bus(bus) {}

    void turnScreenOff() override {
        const CallResult kde =
            call("org.kde.Solid.PowerManagement", "/org/kde/Solid/PowerManagement/Actions/DPMSControl",
                 "org.kde.Solid.PowerManagement.Actions.DPMSControl", "turnOffScreen");
        if (kde == CallResult::Ok)
            return;
        if (kde == CallResult::Refused &&
            call("org.kde.kglobalaccel", "/component/org_kde_powerdevil", "org.kde.kglobalaccel.Component",
                 "invokeShortcut", "s", "Turn Off Screen") == CallResult::Ok)
            return;
        if (call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig", kPropertiesInterface, "Set",
                 "ssv", "org.gnome.Mutter.DisplayConfig", "PowerSaveMode", "i", kMutterPowerSaveOff) == CallResult::Ok)
            return;
        call("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "SetActive",
             "b", 1);
    }

private:
    template <class... Values>
    CallResult call(const char* service, const char* path, const char* interface, const char* member,
                    const char* signature = nullptr, Values... values) {
        BusMessage ignored;
        return m_bus.callForReply(ignored, kUiCallTimeoutUsec, service, path, interface, member, signature, values...);
    }

    DBusConnection& m_bus;
};

} // namespace

std::unique_ptr<Display> makeCompositorDisplay(DBusConnection* sessionBus) {
    if (!sessionBus)
        return std::make_unique<NullDisplay>();
    return std::make_unique<CompositorDisplay>(*sessionBus);
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/diagnostics.h"
#include "platform/display.h"
#include "platform/linux/x11/x11errors.h"
#include "platform/sessiontype.h"

#include <cstdlib>
#include <xcb/dpms.h>
#include <xcb/xcb.h>

// The screen goes off through the X server's DPMS extension, see
// https://www.x.org/releases/current/doc/xextproto/dpms.html
// Exact requests: DPMSCapable; DPMSInfo; DPMSEnable when DPMS is switched off
// (force levels are refused while it is, the same as `xset dpms force off`
// does); DPMSForceLevel(DPMSModeOff). Any input wakes the monitor again.
// Without a display, or where the server has no DPMS, nothing happens.

namespace platform {
namespace {

class X11Display : public Display {
public:
    explicit X11Display(std::string name) : m_name(std::move(name)) {}

    void turnScreenOff() override {
        xcb_connection_t* c = xcb_connect(m_name.empty() ? nullptr : m_name.c_str(), nullptr);
        if (const int problem = xcb_connection_has_error(c))
            logDebug(kX11Log, "no connection to the X server \"%s\" to turn the screen off: %s",
                     x11DisplayShown(m_name), x11ConnectionProblem(problem));
        else
            forceOff(c);
        xcb_disconnect(c);
    }

private:
    static void forceOff(xcb_connection_t* c) {
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_dpms_id);
        if (!ext || !ext->present) {
            logDebug(kX11Log, "the X server has no DPMS extension: the screen stays on");
            return;
        }
        xcb_dpms_capable_reply_t* capable = xcb_dpms_capable_reply(c, xcb_dpms_capable(c), nullptr);
        const bool isCapable = capable && capable->capable;
        std::free(capable);
        if (!isCapable) {
            logDebug(kX11Log, "DPMSCapable: the X server's screen is not DPMS capable: the screen stays on");
            return;
        }
        xcb_dpms_info_reply_t* info = xcb_dpms_info_reply(c, xcb_dpms_info(c), nullptr);
        const bool enabled = info && info->state;
        std::free(info);
        if (!enabled)
            logRefusal("DPMSEnable", xcb_request_check(c, xcb_dpms_enable_checked(c)));
        logRefusal("DPMSForceLevel", xcb_request_check(c, xcb_dpms_force_level_checked(c, XCB_DPMS_DPMS_MODE_OFF)));
    }

    // Takes `error` (null: none).
    static void logRefusal(const char* request, xcb_generic_error_t* error) {
        if (error)
            logDebug(kX11Log, "%s refused: %s (error %u)", request, x11ErrorName(error->error_code),
                     unsigned(error->error_code));
        std::free(error);
    }

    std::string m_name;
};

} // namespace

std::unique_ptr<Display> makeDisplay(DBusConnection* sessionBus, const std::string& displayName) {
    if (displayName.empty() && isWaylandSession())
        return makeCompositorDisplay(sessionBus);
    if (!hasX11Display(displayName))
        return std::make_unique<NullDisplay>();
    return std::make_unique<X11Display>(displayName);
}

} // namespace platform

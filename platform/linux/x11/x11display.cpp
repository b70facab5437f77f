#include "platform/display.h"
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
        if (!xcb_connection_has_error(c))
            forceOff(c);
        xcb_disconnect(c);
    }

private:
    static void forceOff(xcb_connection_t* c) {
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_dpms_id);
        if (!ext || !ext->present)
            return;
        xcb_dpms_capable_reply_t* capable = xcb_dpms_capable_reply(c, xcb_dpms_capable(c), nullptr);
        const bool isCapable = capable && capable->capable;
        std::free(capable);
        if (!isCapable)
            return;
        xcb_dpms_info_reply_t* info = xcb_dpms_info_reply(c, xcb_dpms_info(c), nullptr);
        const bool enabled = info && info->state;
        std::free(info);
        if (!enabled)
            std::free(xcb_request_check(c, xcb_dpms_enable_checked(c)));
        std::free(xcb_request_check(c, xcb_dpms_force_level_checked(c, XCB_DPMS_DPMS_MODE_OFF)));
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

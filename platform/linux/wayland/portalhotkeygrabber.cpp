// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/diagnostics.h"
#include "platform/hotkeygrabber.h"
#include "platform/linux/wayland/portalrequest.h"
#include "platform/linux/x11/virtualkeys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

// Hot keys in a Wayland session, through the desktop portal's global
// shortcuts: https://flatpak.github.io/xdg-desktop-portal/docs/doc-org.freedesktop.portal.GlobalShortcuts.html
//   CreateSession(a{sv} options: handle_token, session_handle_token) -> the
//     Request's Response carries "session_handle" (o);
//   BindShortcuts(o session, a(sa{sv}) shortcuts, s parent_window, a{sv}
//     options: handle_token): one shortcut per table entry, its id the
//     entry's index, "description" its caption and "preferred_trigger" its
//     stored codes written as the shortcuts specification has them
//     ("CTRL+ALT+d", https://specifications.freedesktop.org/shortcuts/latest);
//     the desktop asks the user to confirm or change them;
//   Activated(o session, s shortcut_id, t timestamp, a{sv}) is a press.
// A session binds once: the same table registered again (after the
// configuration dialog was cancelled) keeps the session and its bindings;
// while an entry is unregistered its presses are dropped. A changed table
// closes the session (org.freedesktop.portal.Session.Close) and binds the
// new one in a new session. A portal that restarts has lost the session:
// the table is bound again in a new one.

namespace platform {
namespace {

constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";

struct Shortcut {
    std::string id, description, trigger;
    bool operator==(const Shortcut&) const = default;
};

// Names of the keysyms of the virtual keys that are no letter, digit or
// function key, as xkbcommon (and the shortcuts specification) spell them.
struct KeysymName {
    std::uint32_t keysym;
    const char* name;
};
constexpr KeysymName kKeysymNames[] = {
    {XK_BackSpace, "BackSpace"},
    {XK_Tab, "Tab"},
    {XK_Clear, "Clear"},
    {XK_Return, "Return"},
    {XK_Pause, "Pause"},
    {XK_Escape, "Escape"},
    {XK_space, "space"},
    {XK_Prior, "Prior"},
    {XK_Next, "Next"},
    {XK_End, "End"},
    {XK_Home, "Home"},
    {XK_Left, "Left"},
    {XK_Up, "Up"},
    {XK_Right, "Right"},
    {XK_Down, "Down"},
    {XK_Select, "Select"},
    {XK_Print, "Print"},
    {XK_Execute, "Execute"},
    {XK_Insert, "Insert"},
    {XK_Delete, "Delete"},
    {XK_Help, "Help"},
    {XK_Menu, "Menu"},
    {XK_KP_Multiply, "KP_Multiply"},
    {XK_KP_Add, "KP_Add"},
    {XK_KP_Separator, "KP_Separator"},
    {XK_KP_Subtract, "KP_Subtract"},
    {XK_KP_Decimal, "KP_Decimal"},
    {XK_KP_Divide, "KP_Divide"},
    {XK_Scroll_Lock, "Scroll_Lock"},
    {XK_semicolon, "semicolon"},
    {XK_equal, "equal"},
    {XK_comma, "comma"},
    {XK_minus, "minus"},
    {XK_period, "period"},
    {XK_slash, "slash"},
    {XK_grave, "grave"},
    {XK_bracketleft, "bracketleft"},
    {XK_backslash, "backslash"},
    {XK_bracketright, "bracketright"},
    {XK_apostrophe, "apostrophe"},
    {XK_less, "less"},
    {XF86XK_AudioMute, "XF86AudioMute"},
    {XF86XK_AudioLowerVolume, "XF86AudioLowerVolume"},
    {XF86XK_AudioRaiseVolume, "XF86AudioRaiseVolume"},
    {XF86XK_AudioNext, "XF86AudioNext"},
    {XF86XK_AudioPrev, "XF86AudioPrev"},
    {XF86XK_AudioPlay, "XF86AudioPlay"},
    {XF86XK_AudioStop, "XF86AudioStop"},
    {XF86XK_Calculator, "XF86Calculator"},
    {XF86XK_Mail, "XF86Mail"},
    {XF86XK_Sleep, "XF86Sleep"},
};

std::string keysymName(std::uint32_t keysym) {
    if ((keysym >= XK_a && keysym <= XK_z) || (keysym >= XK_0 && keysym <= XK_9))
        return std::string(1, char(keysym));
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return "F" + std::to_string(keysym - XK_F1 + 1);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return "KP_" + std::to_string(keysym - XK_KP_0);
    for (const KeysymName& k : kKeysymNames)
        if (k.keysym == keysym)
            return k.name;
    return {};
}

// The stored codes as a trigger: "CTRL+ALT+SHIFT+LOGO+key"; empty for a key
// without a name here (the desktop then asks the user for one).
std::string preferredTrigger(int modifiers, int vk) {
    const std::string key = keysymName(keysymForVirtualKey(vk));
    if (key.empty())
        return {};
    std::string trigger;
    if (modifiers & HotkeyGrabber::kControl)
        trigger += "CTRL+";
    if (modifiers & HotkeyGrabber::kAlt)
        trigger += "ALT+";
    if (modifiers & HotkeyGrabber::kShift)
        trigger += "SHIFT+";
    if (modifiers & HotkeyGrabber::kSuper)
        trigger += "LOGO+";
    return trigger + key;
}

class NoPortalHotkeyGrabber : public NullHotkeyGrabber {
public:
    HotkeyGrab registerHotkey(int, int, int) override { return HotkeyGrab::NoPortal; }
};

class PortalHotkeyGrabber : public HotkeyGrabber {
public:
    explicit PortalHotkeyGrabber(DBusConnection& bus)
        : m_bus(bus), m_request(bus), m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        if (sd_bus* b = m_bus.get()) {
            sd_bus_match_signal(b, &m_activated, kPortalService, kPortalPath, kInterface, "Activated",
                                &PortalHotkeyGrabber::onActivated, this);
            sd_bus_add_match(b, &m_ownerChanged, ownerChangedRule(kPortalService).c_str(),
                             &PortalHotkeyGrabber::onOwnerChanged, this);
        }
    }
    ~PortalHotkeyGrabber() override {
        m_request.cancel();
        closeSession();
        sd_bus_slot_unref(m_activated);
        sd_bus_slot_unref(m_ownerChanged);
        if (m_wake >= 0)
            ::close(m_wake);
    }

    void describeHotkey(int id, const std::string& description) override { m_descriptions[id] = description; }

    HotkeyGrab registerHotkey(int id, int modifiers, int vk) override {
        m_wanted.erase(id);
        if (modifiers & ~(kAlt | kControl | kShift | kSuper))
            return HotkeyGrab::BadModifiers;
        m_wanted[id] = Shortcut{std::to_string(id), m_descriptions[id], preferredTrigger(modifiers, vk)};
        wake(); // bound once the whole table is registered (pressedHotkeys)
        return HotkeyGrab::Registered;
    }

    void unregisterHotkey(int id) override { m_wanted.erase(id); }

    int eventDescriptor() const override { return m_wake; }

    std::vector<int> pressedHotkeys() override {
        std::uint64_t count = 0;
        while (m_wake >= 0 && ::read(m_wake, &count, sizeof count) > 0) {
        }
        bind();
        std::vector<int> pressed;
        for (int id : m_pressed)
            if (m_wanted.count(id))
                pressed.push_back(id);
        m_pressed.clear();
        return pressed;
    }

private:
    std::vector<Shortcut> wantedList() const {
        std::vector<Shortcut> list;
        for (const auto& [id, shortcut] : m_wanted)
            list.push_back(shortcut);
        return list;
    }

    // The registered table to the portal, unless its session has it already.
    void bind() {
        if (m_wanted.empty() || m_request.pending())
            return;
        const std::vector<Shortcut> wanted = wantedList();
        if (!m_session.empty() && wanted == m_bound)
            return;
        closeSession();
        const std::string sessionToken = portalToken();
        m_request.start(
            kInterface, "CreateSession",
            [&sessionToken](sd_bus_message* call, const char* token) {
                int r = sd_bus_message_open_container(call, 'a', "{sv}");
                if (r >= 0)
                    r = appendStringEntry(call, "handle_token", token);
                if (r >= 0)
                    r = appendStringEntry(call, "session_handle_token", sessionToken.c_str());
                return r >= 0 ? sd_bus_message_close_container(call) : r;
            },
            [this](PortalResponse response, sd_bus_message* results) {
                std::string session;
                if (response != PortalResponse::Success)
                    return; // no session: the hot keys stay inactive
                if (!readStringEntry(results, "session_handle", session)) {
                    logDebug(kPortalLog, "%s.CreateSession: the answer holds no session_handle", kInterface);
                    return;
                }
                m_session = session;
                m_owner = m_request.portalOwner();
                sendBindings();
            });
    }

    void sendBindings() {
        const std::vector<Shortcut> wanted = wantedList();
        const std::string session = m_session;
        m_request.start(
            kInterface, "BindShortcuts",
            [&](sd_bus_message* call, const char* token) {
                int r = sd_bus_message_append(call, "o", session.c_str());
                if (r >= 0)
                    r = sd_bus_message_open_container(call, 'a', "(sa{sv})");
                for (const Shortcut& s : wanted) {
                    if (r >= 0)
                        r = sd_bus_message_open_container(call, 'r', "sa{sv}");
                    if (r >= 0)
                        r = sd_bus_message_append(call, "s", s.id.c_str());
                    if (r >= 0)
                        r = sd_bus_message_open_container(call, 'a', "{sv}");
                    if (r >= 0)
                        r = appendStringEntry(call, "description", s.description.c_str());
                    if (r >= 0 && !s.trigger.empty())
                        r = appendStringEntry(call, "preferred_trigger", s.trigger.c_str());
                    if (r >= 0)
                        r = sd_bus_message_close_container(call);
                    if (r >= 0)
                        r = sd_bus_message_close_container(call);
                }
                if (r >= 0)
                    r = sd_bus_message_close_container(call);
                if (r >= 0)
                    r = sd_bus_message_append(call, "s", ""); // no parent window
                if (r >= 0)
                    r = sd_bus_message_open_container(call, 'a', "{sv}");
                if (r >= 0)
                    r = appendStringEntry(call, "handle_token", token);
                return r >= 0 ? sd_bus_message_close_container(call) : r;
            },
            [this, wanted](PortalResponse response, sd_bus_message*) {
                // Even a refusal counts as this session's one binding.
                m_bound = response == PortalResponse::Success ? wanted : std::vector<Shortcut>{};
                if (response == PortalResponse::Success && wantedList() != wanted)
                    wake(); // the table changed meanwhile
            });
    }

    void closeSession() {
        sd_bus* bus = m_bus.get();
        if (m_session.empty() || !bus)
            return;
        sd_bus_message* close = nullptr;
        if (sd_bus_message_new_method_call(bus, &close, kPortalService, m_session.c_str(),
                                           "org.freedesktop.portal.Session", "Close") >= 0) {
            sd_bus_message_set_expect_reply(close, 0);
            sd_bus_send(bus, close, nullptr);
            sd_bus_flush(bus);
        }
        sd_bus_message_unref(close);
        m_session.clear();
        m_bound.clear();
    }

    static int onActivated(sd_bus_message* message, void* userdata, sd_bus_error*) {
        auto* self = static_cast<PortalHotkeyGrabber*>(userdata);
        const char* sender = sd_bus_message_get_sender(message);
        const char *session = nullptr, *id = nullptr;
        if (!sender || self->m_owner != sender || sd_bus_message_read(message, "os", &session, &id) < 0 ||
            self->m_session != session)
            return 0;
        int index = -1;
        const char* end = id + std::strlen(id);
        if (std::from_chars(id, end, index).ptr == end && index >= 0) {
            self->m_pressed.push_back(index);
            self->wake();
        }
        return 0;
    }

    static int onOwnerChanged(sd_bus_message* message, void* userdata, sd_bus_error*) {
        auto* self = static_cast<PortalHotkeyGrabber*>(userdata);
        const char *name = nullptr, *before = nullptr, *after = nullptr;
        if (sd_bus_message_read(message, "sss", &name, &before, &after) < 0)
            return 0;
        if (!self->m_owner.empty() && self->m_owner == before) {
            // Its sessions went with it.
            self->m_session.clear();
            self->m_bound.clear();
            self->m_owner.clear();
        }
        // A portal (back) on the bus: the table to it.
        if (after && *after && self->m_session.empty() && !self->m_wanted.empty())
            self->wake();
        return 0;
    }

    void wake() {
        const std::uint64_t one = 1;
        if (m_wake >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
        }
    }

    DBusConnection& m_bus;
    PortalRequest m_request;
    int m_wake; // readable while presses (or a binding) wait: the event descriptor
    sd_bus_slot* m_activated = nullptr;
    sd_bus_slot* m_ownerChanged = nullptr;
    std::map<int, std::string> m_descriptions;
    std::map<int, Shortcut> m_wanted; // the registered entries
    std::vector<Shortcut> m_bound;    // what the session bound
    std::string m_session;
    std::string m_owner; // the portal's connection that made the session
    std::vector<int> m_pressed;
};

} // namespace

std::unique_ptr<HotkeyGrabber> makePortalHotkeyGrabber(DBusConnection* sessionBus) {
    if (!sessionBus || portalVersion(*sessionBus, kInterface) == 0) {
        logDebug(kPortalLog, "the desktop portal offers no %s: the hot keys stay inactive", kInterface);
        return std::make_unique<NoPortalHotkeyGrabber>();
    }
    return std::make_unique<PortalHotkeyGrabber>(*sessionBus);
}

} // namespace platform

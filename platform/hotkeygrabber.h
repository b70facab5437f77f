// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What became of one hot key registration.
enum class HotkeyGrab {
    Registered,
    Taken,        // another program holds the combination, or an earlier id of ours does
    NoKey,        // the key code names no key, or no key of this keyboard
    BadModifiers, // modifier flags other than the four below
    Unavailable,  // no display to register with
    NoPortal,     // a Wayland session whose desktop offers no global shortcuts portal
};

// One registration of a batch (HotkeyGrabber::registerHotkeys).
struct HotkeyRequest {
    int id = 0;
    int modifiers = 0;
    int vk = 0;
};

// System-wide key combinations, each under the id the caller gives it. The
// combinations are stored the way the settings hold them: a Windows
// virtual-key code and the modifier flags 1 Alt, 2 Control, 4 Shift, 8 the
// Windows (Super) key, added together. A press does not depend on NumLock
// or CapsLock.
class HotkeyGrabber {
public:
    static constexpr int kAlt = 1;
    static constexpr int kControl = 2;
    static constexpr int kShift = 4;
    static constexpr int kSuper = 8;

    virtual ~HotkeyGrabber() = default;
    // What the hot key `id` does, in words (its caption), for a desktop that
    // shows the user the program's shortcuts; given before registerHotkey().
    virtual void describeHotkey(int /*id*/, const std::string& /*description*/) {}
    // A second registration of an id replaces the first.
    virtual HotkeyGrab registerHotkey(int id, int modifiers, int vk) = 0;
    // An id that is not registered is ignored.
    virtual void unregisterHotkey(int id) = 0;
    // Several registrations (distinct ids) at once, their results in their
    // order: the same as registerHotkey() for each in turn, which is what
    // this one does; a backend may ask its system once for all of them.
    virtual std::vector<HotkeyGrab> registerHotkeys(const std::vector<HotkeyRequest>& requests) {
        std::vector<HotkeyGrab> results;
        results.reserve(requests.size());
        for (const HotkeyRequest& request : requests)
            results.push_back(registerHotkey(request.id, request.modifiers, request.vk));
        return results;
    }
    // registerHotkeys() without waiting for the system's answer: the
    // requests go out now and `done` gets their results once the answer is
    // in, from a later pressedHotkeys() (the event loop's), or at once where
    // a backend cannot ask without waiting, which is what this one does.
    // The hot keys are held from when the system has the requests; a later
    // registration or unregistration of an id overrides this one's for it.
    virtual void registerHotkeysUnwaited(const std::vector<HotkeyRequest>& requests,
                                         std::function<void(std::vector<HotkeyGrab>)> done) {
        done(registerHotkeys(requests));
    }
    // unregisterHotkey() for each, likewise.
    virtual void unregisterHotkeys(const std::vector<int>& ids) {
        for (int id : ids)
            unregisterHotkey(id);
    }
    // The descriptor that becomes readable when presses may have arrived;
    // -1 when there is none (any more).
    virtual int eventDescriptor() const = 0;
    // The ids of the hot keys pressed since the last call, in order; never
    // blocks. Call it also after a registration: presses may have been read
    // meanwhile without the descriptor showing it.
    virtual std::vector<int> pressedHotkeys() = 0;
};

// Nowhere to register: every registration is Unavailable.
class NullHotkeyGrabber : public HotkeyGrabber {
public:
    HotkeyGrab registerHotkey(int, int, int) override { return HotkeyGrab::Unavailable; }
    void unregisterHotkey(int) override {}
    int eventDescriptor() const override { return -1; }
    std::vector<int> pressedHotkeys() override { return {}; }
};

// The virtual-key code of the key that a key event names natively (Qt's
// QKeyEvent::nativeVirtualKey(): the X keysym here), as a registration takes
// it: the codes the grabs use, read the other way round, with the shifted
// forms of letters and of the US layout's punctuation and the modifier keys
// themselves (16 Shift, 17 Control, 18 Alt, 91/92 the Windows keys). 0 when
// the key has no code.
int virtualKeyForNativeKey(std::uint32_t nativeKey);

class DBusConnection;

// In a Wayland session (isWaylandSession(), `displayName` empty) the desktop
// portal's global shortcuts on `sessionBus` where it offers them, else a
// grabber whose every registration is NoPortal. Otherwise the X server named
// by `displayName` (empty: $DISPLAY); the null grabber without one or when it
// does not answer.
std::unique_ptr<HotkeyGrabber> makeHotkeyGrabber(const std::string& displayName = {},
                                                 DBusConnection* sessionBus = nullptr);

// The global shortcuts of the desktop portal
// (org.freedesktop.portal.GlobalShortcuts) on `sessionBus`, pumped by the
// caller's event loop (see portalhotkeygrabber.cpp); where the portal does not
// offer them (or the bus is null), every registration is NoPortal.
std::unique_ptr<HotkeyGrabber> makePortalHotkeyGrabber(DBusConnection* sessionBus);

} // namespace platform

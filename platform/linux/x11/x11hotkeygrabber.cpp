// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/diagnostics.h"
#include "platform/hotkeygrabber.h"
#include "platform/linux/x11/virtualkeys.h"
#include "platform/linux/x11/x11errors.h"
#include "platform/sessiontype.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xcbext.h> // xcb_poll_for_reply

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <utility>

// Hot keys as passive key grabs on the root window of the first screen, on a
// connection of their own: https://www.x.org/releases/current/doc/xproto/x11protocol.html#requests:GrabKey
// A grab matches one exact modifier state, so each combination is grabbed
// four times: as it is, with NumLock, with CapsLock and with both. The
// server refuses a grab another client holds with BadAccess.

namespace platform {
namespace {

constexpr std::uint8_t kBadAccess = 10;

struct Grab {
    std::vector<xcb_keycode_t> keycodes;
    std::uint16_t modifiers = 0;
    std::vector<std::uint16_t> masks; // the modifiers with each lock variant, as grabbed
    unsigned batch = 0;               // the registration that sent it
};

class X11HotkeyGrabber : public HotkeyGrabber {
public:
    X11HotkeyGrabber(xcb_connection_t* connection, int screen) : m_connection(connection) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screen && screens.rem > 1; ++i)
            xcb_screen_next(&screens);
        m_root = screens.data->root;
        m_symbols = xcb_key_symbols_alloc(m_connection);
        readModifierMap();
    }

    ~X11HotkeyGrabber() override {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection); // the server drops our grabs with the connection
    }

    HotkeyGrab registerHotkey(int id, int modifiers, int vk) override {
        return registerHotkeys({HotkeyRequest{id, modifiers, vk}}).front();
    }

    // All grabs of the batch go out at once and their errors come back after
    // one round trip, instead of one round trip per hot key.
    std::vector<HotkeyGrab> registerHotkeys(const std::vector<HotkeyRequest>& requests) override {
        Batch batch = sendGrabs(requests);
        // The first check flushes the requests and waits for the server to
        // have answered the last; the others find their errors read.
        finishGrabs(batch);
        return std::move(batch.results);
    }

    // The same grabs, and a request with a reply behind them: once its reply
    // is in, the server has answered the grabs, and their checks wait for
    // nothing. The server's cost of a grab grows with the grabs the root
    // window holds (it compares the new one with each), so a large table
    // costs it the square of its size; the program goes on meanwhile.
    void registerHotkeysUnwaited(const std::vector<HotkeyRequest>& requests,
                                 std::function<void(std::vector<HotkeyGrab>)> done) override {
        Batch batch = sendGrabs(requests);
        if (batch.sent.empty()) {
            finishGrabs(batch);
            done(std::move(batch.results));
            return;
        }
        const xcb_get_input_focus_cookie_t fence = xcb_get_input_focus(m_connection);
        xcb_flush(m_connection);
        m_unanswered.push_back({std::move(batch), fence.sequence, std::move(done)});
    }

    void unregisterHotkey(int id) override { unregisterHotkeys({id}); }

    // The ungrabs go out together; the server answers none of them. All
    // of them (the configuration dialog opening) are one request: the
    // server's cost of an ungrab grows with the grabs the root window
    // holds, so one by one they would cost it the square of their number.
    void unregisterHotkeys(const std::vector<int>& ids) override {
        const std::set<int> going(ids.begin(), ids.end());
        if (!m_grabs.empty() &&
            std::all_of(m_grabs.begin(), m_grabs.end(), [&](const auto& grab) { return going.count(grab.first); })) {
            // This connection holds no other grabs.
            xcb_ungrab_key(m_connection, XCB_GRAB_ANY, m_root, XCB_MOD_MASK_ANY);
            xcb_flush(m_connection);
            m_grabs.clear();
            return;
        }
        bool sent = false;
        for (int id : ids) {
            const auto found = m_grabs.find(id);
            if (found == m_grabs.end())
                continue;
            ungrab(found->second);
            m_grabs.erase(found);
            sent = true;
        }
        if (sent)
            xcb_flush(m_connection);
    }

    int eventDescriptor() const override {
        return xcb_connection_has_error(m_connection) ? -1 : xcb_get_file_descriptor(m_connection);
    }

    std::vector<int> pressedHotkeys() override {
        std::vector<int> pressed;
        readEvents(pressed);
        // Looking for an answer reads what has come; presses among it are
        // read after it.
        std::vector<Unanswered> answered;
        while (!m_unanswered.empty()) {
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (!xcb_poll_for_reply(m_connection, m_unanswered.front().fence, &reply, &error))
                break;
            std::free(reply);
            std::free(error);
            answered.push_back(std::move(m_unanswered.front()));
            m_unanswered.erase(m_unanswered.begin());
        }
        readEvents(pressed);
        for (Unanswered& batch : answered)
            finishGrabs(batch.batch);
        for (Unanswered& batch : answered)
            batch.done(std::move(batch.batch.results));
        return pressed;
    }

private:
    struct Batch {
        struct Sent {
            std::size_t request;
            xcb_keycode_t keycode;
            std::uint16_t mask;
            xcb_void_cookie_t cookie;
        };
        std::vector<HotkeyRequest> requests;
        std::vector<HotkeyGrab> results;
        std::vector<Sent> sent;
        std::vector<bool> grabbed; // the request's grabs were sent
        unsigned number = 0;       // the grabs' batch in m_grabs
    };
    struct Unanswered {
        Batch batch;
        unsigned fence = 0; // the sequence number of the request behind the grabs
        std::function<void(std::vector<HotkeyGrab>)> done;
    };

    // Checks the requests among themselves and against the grabs we hold,
    // sends the grabs of those that pass (not flushed) and holds them in
    // m_grabs from now on, so that their presses count at once.
    Batch sendGrabs(const std::vector<HotkeyRequest>& requests) {
        std::vector<int> ids;
        for (const HotkeyRequest& request : requests)
            ids.push_back(request.id);
        unregisterHotkeys(ids);
        Batch batch;
        batch.requests = requests;
        batch.results.assign(requests.size(), HotkeyGrab::Registered);
        batch.grabbed.assign(requests.size(), false);
        batch.number = ++m_batches;
        if (xcb_connection_has_error(m_connection)) {
            std::fill(batch.results.begin(), batch.results.end(), HotkeyGrab::Unavailable);
            return batch;
        }
        // The combinations our grabs hold, those of this batch included: a
        // second one on any of them is ours already.
        std::set<std::pair<std::uint16_t, xcb_keycode_t>> held;
        for (const auto& [otherId, other] : m_grabs)
            for (xcb_keycode_t keycode : other.keycodes)
                held.emplace(other.modifiers, keycode);
        std::map<std::uint32_t, std::vector<xcb_keycode_t>> keycodesOfKeysym;
        const std::vector<std::uint16_t> locks = lockVariants();
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const HotkeyRequest& request = requests[i];
            if (request.modifiers & ~(kAlt | kControl | kShift | kSuper)) {
                batch.results[i] = HotkeyGrab::BadModifiers;
                continue;
            }
            Grab grab;
            grab.modifiers = modifierMask(request.modifiers);
            grab.batch = batch.number;
            const std::uint32_t keysym = keysymForVirtualKey(request.vk);
            auto keycodes = keycodesOfKeysym.find(keysym);
            if (keycodes == keycodesOfKeysym.end())
                keycodes = keycodesOfKeysym.emplace(keysym, keycodesFor(keysym)).first;
            grab.keycodes = keycodes->second;
            if (grab.keycodes.empty()) {
                batch.results[i] = HotkeyGrab::NoKey;
                continue;
            }
            if (std::any_of(grab.keycodes.begin(), grab.keycodes.end(), [&](xcb_keycode_t keycode) {
                    return held.count({grab.modifiers, keycode});
                })) {
                batch.results[i] = HotkeyGrab::Taken;
                continue;
            }
            for (xcb_keycode_t keycode : grab.keycodes)
                held.emplace(grab.modifiers, keycode);
            for (std::uint16_t lock : locks)
                grab.masks.push_back(grab.modifiers | lock);
            for (xcb_keycode_t keycode : grab.keycodes)
                for (std::uint16_t mask : grab.masks)
                    batch.sent.push_back({i, keycode, mask,
                                          xcb_grab_key_checked(m_connection, 0, m_root, mask, keycode,
                                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
            batch.grabbed[i] = true;
            m_grabs[request.id] = std::move(grab);
        }
        return batch;
    }

    // The server's answers to the batch's grabs. BadAccess: held by another
    // client; any other error: the server would not have this key. A request
    // a later registration or unregistration took over is left to it.
    void finishGrabs(Batch& batch) {
        std::vector<bool> refused(batch.requests.size(), false);
        for (const Batch::Sent& grab : batch.sent) {
            xcb_generic_error_t* error = xcb_request_check(m_connection, grab.cookie);
            if (!error)
                continue;
            HotkeyGrab& result = batch.results[grab.request];
            if (!refused[grab.request])
                logDebug(kX11Log, "GrabKey of key code %u with modifiers 0x%x (hot key %d) refused: %s (error %u)",
                         unsigned(grab.keycode), unsigned(grab.mask), batch.requests[grab.request].id,
                         x11ErrorName(error->error_code), unsigned(error->error_code));
            refused[grab.request] = true;
            if (result != HotkeyGrab::Taken)
                result = error->error_code == kBadAccess ? HotkeyGrab::Taken : HotkeyGrab::NoKey;
            std::free(error);
        }
        const bool broken = xcb_connection_has_error(m_connection) != 0;
        bool sent = false;
        for (std::size_t i = 0; i < batch.requests.size(); ++i) {
            if (!batch.grabbed[i])
                continue; // refused before anything was sent
            if (!broken && !refused[i])
                continue;
            if (broken)
                batch.results[i] = HotkeyGrab::Unavailable;
            const auto ours = m_grabs.find(batch.requests[i].id);
            if (ours == m_grabs.end() || ours->second.batch != batch.number)
                continue;
            // Our part of it goes again; another client's grab stays its own.
            if (!broken) {
                ungrab(ours->second);
                sent = true;
            }
            m_grabs.erase(ours);
        }
        if (sent)
            xcb_flush(m_connection);
    }

    void readEvents(std::vector<int>& pressed) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            switch (event->response_type & 0x7f) {
            case XCB_KEY_PRESS: {
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                const std::uint16_t state = key->state & kModifierBits;
                for (const auto& [id, grab] : m_grabs)
                    if (std::find(grab.masks.begin(), grab.masks.end(), state) != grab.masks.end() &&
                        std::find(grab.keycodes.begin(), grab.keycodes.end(), key->detail) != grab.keycodes.end())
                        pressed.push_back(id);
                break;
            }
            case XCB_MAPPING_NOTIFY:
                // Later registrations use the new keyboard map; existing
                // grabs keep their keys.
                xcb_refresh_keyboard_mapping(m_symbols, reinterpret_cast<xcb_mapping_notify_event_t*>(event));
                readModifierMap();
                break;
            default: // errors of ungrabs, key releases
                break;
            }
            std::free(event);
        }
    }

    static constexpr std::uint16_t kModifierBits = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL |
                                                   XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 |
                                                   XCB_MOD_MASK_5;

    std::vector<std::uint16_t> lockVariants() const {
        std::vector<std::uint16_t> variants{0, XCB_MOD_MASK_LOCK};
        if (m_numlock) {
            variants.push_back(m_numlock);
            variants.push_back(m_numlock | XCB_MOD_MASK_LOCK);
        }
        return variants;
    }

    std::uint16_t modifierMask(int modifiers) const {
        std::uint16_t mask = 0;
        if (modifiers & kAlt)
            mask |= m_alt;
        if (modifiers & kControl)
            mask |= XCB_MOD_MASK_CONTROL;
        if (modifiers & kShift)
            mask |= XCB_MOD_MASK_SHIFT;
        if (modifiers & kSuper)
            mask |= m_super;
        return mask;
    }

    // Not flushed: the caller flushes once.
    void ungrab(const Grab& grab) {
        for (xcb_keycode_t keycode : grab.keycodes)
            for (std::uint16_t mask : grab.masks)
                xcb_ungrab_key(m_connection, keycode, m_root, mask);
    }

    // The keys that give `keysym` unshifted; where none does, the first key
    // that gives it at another level (keypad digits are NumLock's level).
    std::vector<xcb_keycode_t> keycodesFor(std::uint32_t keysym) const {
        std::vector<xcb_keycode_t> keycodes;
        if (!keysym)
            return keycodes;
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        xcb_keycode_t shifted = 0;
        for (int keycode = setup->min_keycode; keycode <= setup->max_keycode; ++keycode) {
            const auto code = xcb_keycode_t(keycode);
            if (xcb_key_symbols_get_keysym(m_symbols, code, 0) == keysym)
                keycodes.push_back(code);
            else if (!shifted)
                for (int column = 1; column < 4 && !shifted; ++column)
                    if (xcb_key_symbols_get_keysym(m_symbols, code, column) == keysym)
                        shifted = code;
        }
        if (keycodes.empty() && shifted)
            keycodes.push_back(shifted);
        return keycodes;
    }

    // Which of Mod1..Mod5 carry Alt, Super and NumLock on this server
    // (usually Mod1, Mod4 and Mod2).
    void readModifierMap() {
        m_alt = XCB_MOD_MASK_1;
        m_super = XCB_MOD_MASK_4;
        m_numlock = XCB_MOD_MASK_2;
        xcb_get_modifier_mapping_reply_t* reply =
            xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
        if (!reply)
            return;
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        std::uint16_t alt = 0, meta = 0, super = 0, numLock = 0;
        for (int modifier = 3; modifier < 8; ++modifier) { // Mod1..Mod5
            const auto mask = std::uint16_t(1u << modifier);
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
                if (!keycode)
                    continue;
                for (int column = 0; column < 2; ++column) {
                    switch (xcb_key_symbols_get_keysym(m_symbols, keycode, column)) {
                    case XK_Alt_L:
                    case XK_Alt_R:
                        alt = alt ? alt : mask;
                        break;
                    case XK_Meta_L:
                    case XK_Meta_R:
                        meta = meta ? meta : mask;
                        break;
                    case XK_Super_L:
                    case XK_Super_R:
                        super = super ? super : mask;
                        break;
                    case XK_Num_Lock:
                        numLock = numLock ? numLock : mask;
                        break;
                    default:
                        break;
                    }
                }
            }
        }
        std::free(reply);
        if (alt || meta)
            m_alt = alt ? alt : meta;
        if (super)
            m_super = super;
        m_numlock = numLock; // 0: no NumLock on this keyboard
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_key_symbols_t* m_symbols = nullptr;
    std::uint16_t m_alt = XCB_MOD_MASK_1;
    std::uint16_t m_super = XCB_MOD_MASK_4;
    std::uint16_t m_numlock = XCB_MOD_MASK_2;
    std::map<int, Grab> m_grabs;
    unsigned m_batches = 0;
    std::vector<Unanswered> m_unanswered; // oldest first
};

} // namespace

std::unique_ptr<HotkeyGrabber> makeHotkeyGrabber(const std::string& displayName, DBusConnection* sessionBus) {
    if (displayName.empty() && isWaylandSession())
        return makePortalHotkeyGrabber(sessionBus);
    if (!hasX11Display(displayName))
        return std::make_unique<NullHotkeyGrabber>();
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), &screen);
    if (const int problem = xcb_connection_has_error(connection)) {
        logDebug(kX11Log, "no connection to the X server \"%s\" for the hot keys: %s", x11DisplayShown(displayName),
                 x11ConnectionProblem(problem));
        xcb_disconnect(connection);
        return std::make_unique<NullHotkeyGrabber>();
    }
    return std::make_unique<X11HotkeyGrabber>(connection, screen);
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/hotkeygrabber.h"

#include <map>
#include <utility>
#include <vector>

// A hot key grabber that records what is registered. `answers` gives the
// result for a virtual-key code (default Registered). It has no presses: a
// test calls the handler of a press itself.
struct FakeHotkeyGrabber : platform::HotkeyGrabber {
    std::map<int, std::pair<int, int>> registered; // id -> (modifiers, vk)
    std::map<int, platform::HotkeyGrab> answers;   // vk -> result
    int registrations = 0;

    platform::HotkeyGrab registerHotkey(int id, int modifiers, int vk) override {
        ++registrations;
        registered.erase(id);
        const auto answer = answers.find(vk);
        const platform::HotkeyGrab result = answer == answers.end() ? platform::HotkeyGrab::Registered : answer->second;
        if (result == platform::HotkeyGrab::Registered)
            registered[id] = {modifiers, vk};
        return result;
    }
    void unregisterHotkey(int id) override { registered.erase(id); }
    int eventDescriptor() const override { return -1; }
    std::vector<int> pressedHotkeys() override { return {}; }
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace platform {

// The X keysym of a Windows virtual-key code: letters, digits, F1-F24, the
// navigation and editing keys, the numeric keypad, the media and browser
// keys and the punctuation keys as the US layout places them. 0 for a code
// without one (the modifier keys themselves among them).
std::uint32_t keysymForVirtualKey(int vk);

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/x11/virtualkeys.h"

#include "platform/hotkeygrabber.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <algorithm>
#include <iterator>

// Virtual-key codes as Windows defines them:
// https://learn.microsoft.com/windows/win32/inputdev/virtual-key-codes
// Keysyms: X11/keysymdef.h and X11/XF86keysym.h.

namespace platform {
namespace {

struct VirtualKey {
    int vk;
    std::uint32_t keysym;
};

// Letters, digits and F1-F24 are ranges, handled in keysymForVirtualKey.
constexpr VirtualKey kVirtualKeys[] = {
    {0x08, XK_BackSpace},            // VK_BACK
    {0x09, XK_Tab},                  // VK_TAB
    {0x0C, XK_Clear},                // VK_CLEAR
    {0x0D, XK_Return},               // VK_RETURN
    {0x13, XK_Pause},                // VK_PAUSE
    {0x1B, XK_Escape},               // VK_ESCAPE
    {0x20, XK_space},                // VK_SPACE
    {0x21, XK_Prior},                // VK_PRIOR (Page Up)
    {0x22, XK_Next},                 // VK_NEXT (Page Down)
    {0x23, XK_End},                  // VK_END
    {0x24, XK_Home},                 // VK_HOME
    {0x25, XK_Left},                 // VK_LEFT
    {0x26, XK_Up},                   // VK_UP
    {0x27, XK_Right},                // VK_RIGHT
    {0x28, XK_Down},                 // VK_DOWN
    {0x29, XK_Select},               // VK_SELECT
    {0x2A, XK_Print},                // VK_PRINT
    {0x2B, XK_Execute},              // VK_EXECUTE
    {0x2C, XK_Print},                // VK_SNAPSHOT (Print Screen)
    {0x2D, XK_Insert},               // VK_INSERT
    {0x2E, XK_Delete},               // VK_DELETE
    {0x2F, XK_Help},                 // VK_HELP
    {0x5D, XK_Menu},                 // VK_APPS
    {0x5F, XF86XK_Sleep},            // VK_SLEEP
    {0x60, XK_KP_0},                 // VK_NUMPAD0
    {0x61, XK_KP_1},                 // VK_NUMPAD1
    {0x62, XK_KP_2},                 // VK_NUMPAD2
    {0x63, XK_KP_3},                 // VK_NUMPAD3
    {0x64, XK_KP_4},                 // VK_NUMPAD4
    {0x65, XK_KP_5},                 // VK_NUMPAD5
    {0x66, XK_KP_6},                 // VK_NUMPAD6
    {0x67, XK_KP_7},                 // VK_NUMPAD7
    {0x68, XK_KP_8},                 // VK_NUMPAD8
    {0x69, XK_KP_9},                 // VK_NUMPAD9
    {0x6A, XK_KP_Multiply},          // VK_MULTIPLY
    {0x6B, XK_KP_Add},               // VK_ADD
    {0x6C, XK_KP_Separator},         // VK_SEPARATOR
    {0x6D, XK_KP_Subtract},          // VK_SUBTRACT
    {0x6E, XK_KP_Decimal},           // VK_DECIMAL
    {0x6F, XK_KP_Divide},            // VK_DIVIDE
    {0x91, XK_Scroll_Lock},          // VK_SCROLL
    {0xA6, XF86XK_Back},             // VK_BROWSER_BACK
    {0xA7, XF86XK_Forward},          // VK_BROWSER_FORWARD
    {0xA8, XF86XK_Refresh},          // VK_BROWSER_REFRESH
    {0xA9, XF86XK_Stop},             // VK_BROWSER_STOP
    {0xAA, XF86XK_Search},           // VK_BROWSER_SEARCH
    {0xAB, XF86XK_Favorites},        // VK_BROWSER_FAVORITES
    {0xAC, XF86XK_HomePage},         // VK_BROWSER_HOME
    {0xAD, XF86XK_AudioMute},        // VK_VOLUME_MUTE
    {0xAE, XF86XK_AudioLowerVolume}, // VK_VOLUME_DOWN
    {0xAF, XF86XK_AudioRaiseVolume}, // VK_VOLUME_UP
    {0xB0, XF86XK_AudioNext},        // VK_MEDIA_NEXT_TRACK
    {0xB1, XF86XK_AudioPrev},        // VK_MEDIA_PREV_TRACK
    {0xB2, XF86XK_AudioStop},        // VK_MEDIA_STOP
    {0xB3, XF86XK_AudioPlay},        // VK_MEDIA_PLAY_PAUSE
    {0xB4, XF86XK_Mail},             // VK_LAUNCH_MAIL
    {0xB5, XF86XK_AudioMedia},       // VK_LAUNCH_MEDIA_SELECT
    {0xB6, XF86XK_MyComputer},       // VK_LAUNCH_APP1
    {0xB7, XF86XK_Calculator},       // VK_LAUNCH_APP2
    {0xBA, XK_semicolon},            // VK_OEM_1 (;:)
    {0xBB, XK_equal},                // VK_OEM_PLUS (=+)
    {0xBC, XK_comma},                // VK_OEM_COMMA
    {0xBD, XK_minus},                // VK_OEM_MINUS
    {0xBE, XK_period},               // VK_OEM_PERIOD
    {0xBF, XK_slash},                // VK_OEM_2 (/?)
    {0xC0, XK_grave},                // VK_OEM_3 (`~)
    {0xDB, XK_bracketleft},          // VK_OEM_4 ([{)
    {0xDC, XK_backslash},            // VK_OEM_5 (\|)
    {0xDD, XK_bracketright},         // VK_OEM_6 (]})
    {0xDE, XK_apostrophe},           // VK_OEM_7 ('")
    {0xE2, XK_less},                 // VK_OEM_102 (the extra key beside left Shift)
};

// Keys a press names by a keysym the table above does not hold: the shifted
// forms on the US layout, and keys that have a code of their own only as
// modifiers or as the Print Screen key.
constexpr VirtualKey kOtherKeysyms[] = {
    {0x2C, XK_Print},      {0x09, XK_ISO_Left_Tab}, {0x0D, XK_KP_Enter},   {0x10, XK_Shift_L},     {0x10, XK_Shift_R},
    {0x11, XK_Control_L},  {0x11, XK_Control_R},    {0x12, XK_Alt_L},      {0x12, XK_Alt_R},       {0x12, XK_Meta_L},
    {0x12, XK_Meta_R},     {0x5B, XK_Super_L},      {0x5C, XK_Super_R},    {0x31, XK_exclam},      {0x32, XK_at},
    {0x33, XK_numbersign}, {0x34, XK_dollar},       {0x35, XK_percent},    {0x36, XK_asciicircum}, {0x37, XK_ampersand},
    {0x38, XK_asterisk},   {0x39, XK_parenleft},    {0x30, XK_parenright}, {0xBA, XK_colon},       {0xBB, XK_plus},
    {0xBD, XK_underscore}, {0xBE, XK_greater},      {0xBF, XK_question},   {0xC0, XK_asciitilde},  {0xDB, XK_braceleft},
    {0xDC, XK_bar},        {0xDD, XK_braceright},   {0xDE, XK_quotedbl},
};

} // namespace

int virtualKeyForNativeKey(std::uint32_t keysym) {
    if (keysym >= XK_A && keysym <= XK_Z)
        return int('A' + (keysym - XK_A));
    for (const VirtualKey& key : kOtherKeysyms)
        if (key.keysym == keysym)
            return key.vk;
    for (int vk = 1; keysym != 0 && vk < 256; ++vk)
        if (keysymForVirtualKey(vk) == keysym)
            return vk;
    return 0;
}

std::uint32_t keysymForVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + std::uint32_t(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return XK_0 + std::uint32_t(vk - '0');
    if (vk >= 0x70 && vk <= 0x87) // VK_F1..VK_F24
        return XK_F1 + std::uint32_t(vk - 0x70);
    const auto* found = std::find_if(std::begin(kVirtualKeys), std::end(kVirtualKeys),
                                     [vk](const VirtualKey& key) { return key.vk == vk; });
    return found == std::end(kVirtualKeys) ? 0 : found->keysym;
}

} // namespace platform

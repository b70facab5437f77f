// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

// One binding of a key combination to a command line (TMyHotkey).
struct Hotkey {
    static constexpr int kCaptionLength = 50;
    static constexpr int kCommandLength = 255;

    int vk = 0;        // Windows virtual-key code
    int modifiers = 0; // modifier flags (vkmod): 1 Alt, 2 Control, 4 Shift, 8 Windows key
    QString caption;   // at most kCaptionLength characters
    QString command;   // at most kCommandLength characters

    bool operator==(const Hotkey&) const = default;
};

// The bindings in table order (TMyHotkeyArr); an entry's index is its hot
// key id. Two entries may hold the same combination.
using HotkeyTable = QList<Hotkey>;

// A binding whose texts are cut to their lengths, as every entry is stored.
Hotkey makeHotkey(int modifiers, int vk, const QString& caption, const QString& command);

// A text that should have been a decimal integer: "''<text>'' is not a
// valid integer value".
class HotkeyTextError : public std::runtime_error {
public:
    explicit HotkeyTextError(const QString& text);
    QString message() const { return QString::fromUtf8(what()); }
};

// The key text "<vkmod> <vk>" split at its first blank, vk from at most 10
// characters after it; throws HotkeyTextError.
struct KeyCodes {
    int modifiers = 0;
    int vk = 0;
};
KeyCodes keyCodesFromText(const QString& keyText);
// "<vkmod> <vk>", as the editor's list shows it.
QString keyText(const Hotkey& hotkey);

// The settings text `hk`: per entry "<vkmod> <vk>" TAB caption TAB command
// CR, nothing in between; the empty text for an empty table.
//
// hotkeysfromtext: `table` is emptied and filled from `text`; text after the
// last CR is ignored. A record whose codes are not decimal integers ends the
// reading with HotkeyTextError; `table` then holds the records before it.
void hotkeysFromText(const QString& text, HotkeyTable& table);
// hotkeystotext. The format has no escapes: a TAB or line break inside a
// caption or command is written as a blank, so that the text reads back.
QString hotkeysToText(const HotkeyTable& table);

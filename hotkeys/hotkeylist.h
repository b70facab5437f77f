// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hotkeys/hotkeytable.h"

#include <QList>
#include <QString>

// One row of the hot key editor's list: the key text "<vkmod> <vk>" (also
// the row's identity), the caption and the command line.
struct HotkeyRow {
    QString keyText;
    QString caption;
    QString command;

    bool operator==(const HotkeyRow&) const = default;
};

// The editor's list, a copy of the hot key table that only the dialog's OK
// turns back into the table. Add and Update check their fields and return
// the refusal's text, or the empty text when the list changed.
class HotkeyList {
public:
    explicit HotkeyList(const HotkeyTable& table = {});

    const QList<HotkeyRow>& rows() const { return m_rows; }

    // "Add new" (baddhotkeyClick): the fields as typed, blanks around the
    // codes dropped.
    QString add(const QString& modifiers, const QString& vk, const QString& caption, const QString& command);
    // "Update selected" (bupdateselectedClick): the selected row (-1: none)
    // may keep its own key text.
    QString update(int selected, const QString& modifiers, const QString& vk, const QString& caption,
                   const QString& command);
    // "Delete selected" and the Del key (bdeleteselectedClick, hotkeysKeyDown):
    // without asking; false when no row is selected.
    bool remove(int selected);

    // The table OK stores: codes read from each key text, texts cut to their
    // lengths, in list order.
    HotkeyTable table() const;

private:
    int rowWithKeyText(const QString& keyText) const;
    // The refusal of the fields, or empty.
    static QString checkFields(const QString& modifiers, const QString& vk, const QString& command);

    QList<HotkeyRow> m_rows;
};

// The fields of a row loaded into the editor (hotkeysDblClick): the
// modifier text up to the key text's first blank, at most 10 characters of
// the key code after it.
struct HotkeyFields {
    QString modifiers;
    QString vk;
    QString caption;
    QString command;
};
HotkeyFields fieldsOfRow(const HotkeyRow& row);

// A combination pressed in the recording field (egetcodesKeyDown): the
// flags (Control 2, Alt 1, Shift 4; the Windows key is not recorded), the
// key code and the suggested caption: "<CTRL>", "<ALT>", "<SHIFT>" as held,
// "+" and the key's name ("#" and the code for a key without one); empty
// for Shift, Control or Alt pressed alone.
struct RecordedKey {
    int modifiers = 0;
    int vk = 0;
    QString caption;
};
RecordedKey recordKey(int vk, bool control, bool alt, bool shift, const QString& name);

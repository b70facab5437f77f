// SPDX-License-Identifier: GPL-3.0-or-later

#include "hotkeys/hotkeylist.h"

#include <QCoreApplication>

namespace {

// The codes the refusal texts speak of: whole numbers that the key text
// gives back after its first blank (at most 10 characters of the code).
bool isKeyCode(const QString& text, qsizetype maxLength) {
    bool ok = false;
    text.toInt(&ok);
    return ok && text.size() <= maxLength && !text.contains(u' ');
}

QString makeKeyText(const QString& modifiers, const QString& vk) {
    return modifiers.trimmed() + u' ' + vk.trimmed();
}

} // namespace

HotkeyList::HotkeyList(const HotkeyTable& table) {
    for (const Hotkey& hotkey : table)
        m_rows.append(HotkeyRow{keyText(hotkey), hotkey.caption, hotkey.command});
}

int HotkeyList::rowWithKeyText(const QString& text) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].keyText == text)
            return i;
    return -1;
}

QString HotkeyList::checkFields(const QString& modifiers, const QString& vk, const QString& command) {
    if (command.isEmpty())
        return QCoreApplication::translate("HotkeyList", "Command line should not be empty!");
    if (!isKeyCode(modifiers.trimmed(), 11) || !isKeyCode(vk.trimmed(), 10))
        return QCoreApplication::translate("HotkeyList", "Keycodes should be integer!");
    return {};
}

QString HotkeyList::add(const QString& modifiers, const QString& vk, const QString& caption, const QString& command) {
    const QString text = makeKeyText(modifiers, vk);
    if (rowWithKeyText(text) >= 0)
        return QCoreApplication::translate("HotkeyList", "This hotkey is already assigned");
    if (QString refusal = checkFields(modifiers, vk, command); !refusal.isEmpty())
        return refusal;
    m_rows.append(HotkeyRow{text, caption, command});
    return {};
}

QString HotkeyList::update(int selected, const QString& modifiers, const QString& vk, const QString& caption,
                           const QString& command) {
    if (selected < 0 || selected >= m_rows.size())
        return QCoreApplication::translate("HotkeyList", "Nothing is selected in the table!");
    const QString text = makeKeyText(modifiers, vk);
    const int holder = rowWithKeyText(text);
    if (holder >= 0 && holder != selected)
        return QCoreApplication::translate("HotkeyList", "This hotkey is already assigned!");
    if (QString refusal = checkFields(modifiers, vk, command); !refusal.isEmpty())
        return refusal;
    m_rows[selected] = HotkeyRow{text, caption, command};
    return {};
}

bool HotkeyList::remove(int selected) {
    if (selected < 0 || selected >= m_rows.size())
        return false;
    m_rows.removeAt(selected);
    return true;
}

HotkeyTable HotkeyList::table() const {
    HotkeyTable table;
    for (const HotkeyRow& row : m_rows) {
        const KeyCodes codes = keyCodesFromText(row.keyText);
        table.append(makeHotkey(codes.modifiers, codes.vk, row.caption, row.command));
    }
    return table;
}

HotkeyFields fieldsOfRow(const HotkeyRow& row) {
    const qsizetype blank = row.keyText.indexOf(u' ');
    HotkeyFields fields;
    fields.modifiers = blank < 0 ? row.keyText : row.keyText.left(blank);
    fields.vk = blank < 0 ? QString() : row.keyText.mid(blank + 1, 10);
    fields.caption = row.caption;
    fields.command = row.command;
    return fields;
}

RecordedKey recordKey(int vk, bool control, bool alt, bool shift, const QString& name) {
    RecordedKey key;
    key.vk = vk;
    QString prefix;
    if (control) {
        key.modifiers += 2;
        prefix += QStringLiteral("<CTRL>");
    }
    if (alt) {
        key.modifiers += 1;
        prefix += QStringLiteral("<ALT>");
    }
    if (shift) {
        key.modifiers += 4;
        prefix += QStringLiteral("<SHIFT>");
    }
    if (vk == 16 || vk == 17 || vk == 18)
        return key;
    const QString keyName = name.isEmpty() ? u'#' + QString::number(vk) : name;
    key.caption = prefix.isEmpty() ? keyName : prefix + u'+' + keyName;
    return key;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "hotkeys/hotkeytable.h"

#include <limits>

namespace {

constexpr QChar kTab = u'\t';
constexpr QChar kCr = u'\r';

// At most `length` characters; a character outside the basic plane counts
// once and is never split.
QString cut(const QString& text, int length) {
    qsizetype units = 0;
    for (int characters = 0; units < text.size() && characters < length; ++characters)
        units +=
            text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate() ? 2 : 1;
    return text.left(units);
}

// An optional sign and decimal digits within 32 bits, nothing else.
int decimal(QStringView text) {
    qsizetype at = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+'))
        ++at;
    if (at == text.size())
        throw HotkeyTextError(text.toString());
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c < u'0' || c > u'9')
            throw HotkeyTextError(text.toString());
        value = value * 10 + (c.unicode() - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            throw HotkeyTextError(text.toString());
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        throw HotkeyTextError(text.toString());
    return int(value);
}

QString field(const QString& text) {
    QString clean = text;
    clean.replace(kTab, u' ').replace(kCr, u' ').replace(u'\n', u' ');
    return clean;
}

} // namespace

HotkeyTextError::HotkeyTextError(const QString& text)
    : std::runtime_error(QStringLiteral("''%1'' is not a valid integer value").arg(text).toStdString()) {}

Hotkey makeHotkey(int modifiers, int vk, const QString& caption, const QString& command) {
    return Hotkey{vk, modifiers, cut(caption, Hotkey::kCaptionLength), cut(command, Hotkey::kCommandLength)};
}

KeyCodes keyCodesFromText(const QString& keyText) {
    const qsizetype blank = keyText.indexOf(u' ');
    KeyCodes codes;
    // Without a blank the modifier part is empty, which is no integer.
    codes.modifiers = decimal(QStringView(keyText).left(blank < 0 ? 0 : blank));
    codes.vk = decimal(QStringView(keyText).mid(blank + 1, 10));
    return codes;
}

QString keyText(const Hotkey& hotkey) {
    return QStringLiteral("%1 %2").arg(hotkey.modifiers).arg(hotkey.vk);
}

void hotkeysFromText(const QString& text, HotkeyTable& table) {
    table.clear();
    qsizetype at = 0;
    while (text.indexOf(kCr, at) >= 0) {
        // A field runs to its separator; without one left it is empty and
        // nothing is taken.
        auto take = [&](QChar separator) {
            const qsizetype end = text.indexOf(separator, at);
            if (end < 0)
                return QString();
            const QString value = text.mid(at, end - at);
            at = end + 1;
            return value;
        };
        const QString codes = take(kTab);
        const QString caption = take(kTab);
        const QString command = take(kCr);
        const KeyCodes keys = keyCodesFromText(codes);
        table.append(makeHotkey(keys.modifiers, keys.vk, caption, command));
    }
}

QString hotkeysToText(const HotkeyTable& table) {
    QString text;
    for (const Hotkey& hotkey : table)
        text += keyText(hotkey) + kTab + field(hotkey.caption) + kTab + field(hotkey.command) + kCr;
    return text;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settingsini.h"

#include "core/hexdigit.h"

#include <QDataStream>
#include <QIODevice>
#include <QMap>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// One logical line from `pos`: leading blanks and comment lines skipped, a
// line break inside double quotes or after a backslash kept, an unquoted
// ';' ending it. `equals` is the first unquoted '=' or -1.
bool readLine(QByteArrayView data, qsizetype& pos, qsizetype& start, qsizetype& length, qsizetype& equals) {
    const qsizetype size = data.size();
    bool quoted = false;
    equals = -1;
    start = pos;
    while (start < size && isSpace(data[start]))
        ++start;
    qsizetype i = start;
    while (i < size) {
        const char c = data[i++];
        if (c == '=') {
            if (!quoted && equals == -1)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!quoted) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char next = data[i++];
                if (i < size && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isSpace(data[i]))
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    pos = i;
    length = i - start;
    return length > 0;
}

// Key text: "\" stands for "/", "%XX" and "%UXXXX" for a character.
QString unescapeKey(QByteArrayView key) {
    QString result;
    for (qsizetype i = 0; i < key.size();) {
        const char c = key[i];
        if (c == '\\') {
            result += u'/';
            ++i;
            continue;
        }
        const bool wide = c == '%' && i + 1 < key.size() && key[i + 1] == 'U';
        const qsizetype digits = wide ? 4 : 2;
        const qsizetype first = i + (wide ? 2 : 1);
        int value = 0;
        bool escape = c == '%' && first + digits <= key.size();
        for (qsizetype d = 0; escape && d < digits; ++d) {
            const int h = hexDigitValue(key[first + d]);
            escape = h >= 0;
            value = value * 16 + h;
        }
        if (!escape) {
            result += QLatin1Char(c);
            ++i;
            continue;
        }
        result += QChar(char16_t(value));
        i = first + digits;
    }
    return result;
}

void chopTrailingBlanks(QString& text, qsizetype limit) {
    qsizetype n = text.size();
    while (n > limit && (text[n - 1] == u' ' || text[n - 1] == u'\t'))
        --n;
    text.truncate(n);
}

// A value's text: double quotes, backslash escapes (C's, \x hex and octal),
// unquoted commas making a list, unquoted blanks at either end dropped.
QVariant unescapeValue(QByteArrayView str, QStringList& list, bool& isList) {
    static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                       {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    QString text;
    isList = false;
    bool inQuotes = false;
    bool valueQuoted = false;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < str.size() && (str[i] == ' ' || str[i] == '\t'))
            ++i;
    };
    skipBlanks();
    qsizetype chopLimit = 0;
    while (i < str.size()) {
        const char c = str[i];
        if (c == '\\') {
            ++i;
            if (i >= str.size())
                break;
            const char e = str[i++];
            const auto known = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                            [e](const char(&escape)[2]) { return escape[0] == e; });
            if (known != std::end(kEscapes)) {
                text += QLatin1Char((*known)[1]);
            } else if ((e == 'x' && i < str.size() && hexDigitValue(str[i]) >= 0) || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                char16_t value = e == 'x' ? 0 : char16_t(e - '0');
                for (; i < str.size(); ++i) {
                    const int digit = hexDigitValue(str[i]);
                    if (digit < 0 || digit >= base)
                        break;
                    value = char16_t(value * base + digit);
                }
                text += QChar(value);
            } else if (e == '\n' || e == '\r') {
                // a line continued after a backslash
                if (i < str.size() && (str[i] == '\n' || str[i] == '\r') && str[i] != e)
                    ++i;
            } // any other escaped character is dropped
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            valueQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = text.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!valueQuoted)
                chopTrailingBlanks(text, chopLimit);
            if (!isList) {
                isList = true;
                list.clear();
            }
            list.append(text);
            text.clear();
            valueQuoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            qsizetype j = i + 1;
            while (j < str.size() && str[j] != '\\' && str[j] != '"' && str[j] != ',')
                ++j;
            text += fromUtf8(str.sliced(i, j - i));
            i = j;
        }
    }
    if (!valueQuoted)
        chopTrailingBlanks(text, chopLimit);
    if (isList)
        list.append(text);
    return text;
}

// The "@" forms QSettings gives other types than a string; "@@" is a
// string starting with "@".
QVariant stringToVariant(const QString& s) {
    if (!s.startsWith(u'@'))
        return s;
    if (s.endsWith(u')')) {
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QVariant(QStringView(s).sliced(11).chopped(1).toLatin1());
        if (s.startsWith(QLatin1String("@String(")))
            return QVariant(QStringView(s).sliced(8).chopped(1).toString());
        if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("))) {
            const qsizetype offset = s.startsWith(QLatin1String("@Variant(")) ? 9 : 10;
            QByteArray bytes = QStringView(s).sliced(offset).chopped(1).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(QDataStream::Qt_4_0);
            QVariant result;
            stream >> result;
            return result;
        }
        if (s == QLatin1String("@Invalid()"))
            return QVariant();
    }
    if (s.startsWith(QLatin1String("@@")))
        return QVariant(s.sliced(1));
    return s;
}

bool isHexDigit(char16_t c) {
    return c < 0x80 && hexDigitValue(char(c)) >= 0;
}

void appendEscaped(const QString& value, QByteArray& out) {
    QString s = value;
    if (s.contains(QChar(u'\0')))
        s = QLatin1String("@String(") + s + u')';
    else if (s.startsWith(u'@'))
        s.prepend(u'@');

    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeNextIfHex && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
        case '\0':
            out += "\\0";
            escapeNextIfHex = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1f) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfHex = true;
            } else if (c < 0x80) {
                out += char(c);
            } else {
                const bool pair = QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate();
                out += QStringView(s).sliced(i, pair ? 2 : 1).toUtf8();
                i += pair ? 1 : 0;
            }
        }
    }
    if (needsQuotes || (start < out.size() && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

namespace {

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// The number (from 1) of the line `pos` is on; "\r\n", "\n" and a lone
// "\r" each end a line.
int lineNumber(QByteArrayView data, qsizetype pos) {
    int line = 1;
    for (qsizetype i = 0; i < pos; ++i)
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n')))
            ++line;
    return line;
}

// Just past the line break that ends the line `pos` is on, or the end.
qsizetype nextLineStart(QByteArrayView data, qsizetype pos) {
    while (pos < data.size() && !isLineBreak(data[pos]))
        ++pos;
    if (pos < data.size() && data[pos++] == '\r' && pos < data.size() && data[pos] == '\n')
        ++pos;
    return pos;
}

// The line break the file uses: its first one, or "\n".
QByteArray lineBreakOf(QByteArrayView data) {
    const qsizetype first = data.indexOf('\n');
    return first > 0 && data[first - 1] == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

} // namespace

QString IniValues::damagedText() const {
    return QString::fromUtf8(m_damagedText);
}

IniValues IniValues::parse(QByteArrayView data) {
    IniValues result;
    result.m_text = data.toByteArray();
    qsizetype pos = data.startsWith("\xef\xbb\xbf") ? 3 : 0;
    result.m_insertAt = pos;
    bool inGeneral = true;
    qsizetype start = 0, length = 0, equals = -1;
    const auto damaged = [&](QByteArrayView line) {
        if (result.m_damagedLine > 0)
            return;
        result.m_damagedLine = lineNumber(data, start);
        qsizetype end = 0;
        while (end < line.size() && !isLineBreak(line[end]) && end < 80)
            ++end;
        result.m_damagedText = line.first(end).toByteArray();
    };
    while (readLine(data, pos, start, length, equals)) {
        const QByteArrayView line = data.sliced(start, length);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            if (close == -1)
                damaged(line);
            const QByteArrayView section = close == -1 ? line.sliced(1) : line.sliced(1, close - 1);
            inGeneral = section.trimmed().compare("general", Qt::CaseInsensitive) == 0;
            // A header that runs to the end of the file (an open quote, an
            // escaped line break) would take in what follows it: the values
            // then go to the top, under a header of their own.
            if (inGeneral && !result.m_hasHeader && pos < data.size()) {
                result.m_hasHeader = true;
                result.m_insertAt = nextLineStart(data, pos);
            }
            continue;
        }
        if (equals == -1) {
            if (!line.startsWith(';'))
                damaged(line);
            continue;
        }
        if (!inGeneral)
            continue;
        qsizetype keyEnd = equals;
        while (keyEnd > start && (data[keyEnd - 1] == ' ' || data[keyEnd - 1] == '\t'))
            --keyEnd;
        const QString key = unescapeKey(data.sliced(start, keyEnd - start));
        result.m_valueLines.append({key, start, start + length});
        QStringList list;
        bool isList = false;
        const QVariant text = unescapeValue(data.sliced(equals + 1, start + length - equals - 1), list, isList);
        if (isList) {
            QVariantList items;
            for (const QString& item : std::as_const(list))
                items.append(stringToVariant(item));
            result.m_values.insert(key, items);
        } else {
            result.m_values.insert(key, stringToVariant(text.toString()));
        }
    }
    return result;
}

QByteArray iniText(const QList<std::pair<QString, QString>>& values, const IniValues& kept) {
    const QByteArray& text = kept.m_text;
    const QByteArray lineBreak = lineBreakOf(text);
    // Each key's line, read last in the file, rewritten in place; the keys
    // it lacks in one block at the insertion point.
    QMap<qsizetype, std::pair<qsizetype, QByteArray>> rewrites; // start -> end, new line
    QByteArray added;
    for (const auto& [key, value] : values) {
        QByteArray line = key.toUtf8() + '=';
        appendEscaped(value, line);
        const auto last = std::find_if(kept.m_valueLines.crbegin(), kept.m_valueLines.crend(),
                                       [&key](const IniValues::ValueLine& entry) { return entry.key == key; });
        if (last != kept.m_valueLines.crend())
            rewrites.insert(last->start, {last->end, line});
        else
            added += line + lineBreak;
    }
    if (!kept.m_hasHeader)
        added.prepend("[General]" + lineBreak);
    else if (!added.isEmpty() && kept.m_insertAt > 0 && !isLineBreak(text[kept.m_insertAt - 1]))
        added.prepend(lineBreak); // the header is the file's last line
    QByteArray out;
    qsizetype at = 0;
    const auto copyUpTo = [&](qsizetype end) {
        if (kept.m_insertAt >= at && kept.m_insertAt <= end && !added.isEmpty()) {
            out += QByteArrayView(text).sliced(at, kept.m_insertAt - at);
            out += added;
            added.clear();
            at = kept.m_insertAt;
        }
        out += QByteArrayView(text).sliced(at, end - at);
        at = end;
    };
    for (auto it = rewrites.cbegin(); it != rewrites.cend(); ++it) {
        copyUpTo(it.key());
        out += it.value().second;
        at = it.value().first;
    }
    copyUpTo(text.size());
    return out;
}

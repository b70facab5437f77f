// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// The settings file's text: the INI form that QSettings reads and writes on
// Linux (its NativeFormat), so files written by earlier versions, by
// QSettings or by hand read the same. The program reads and writes the
// bytes itself, so that it decides how the file is opened and replaced.
class IniValues {
public:
    // The values of the [General] section (and of lines before any section),
    // each as QSettings would give it: a string, or a string list for an
    // unquoted comma, a byte array or another type for the @ forms.
    static IniValues parse(QByteArrayView data);

    // A line that is neither a value, a section nor a comment was found;
    // the first such line's number (from 1) and its text.
    bool isDamaged() const { return m_damagedLine > 0; }
    int damagedLine() const { return m_damagedLine; }
    QString damagedText() const;

    bool contains(const QString& key) const { return m_values.contains(key); }
    QVariant value(const QString& key) const { return m_values.value(key); }

private:
    friend QByteArray iniText(const QList<std::pair<QString, QString>>& values, const IniValues& kept);

    // Where a [General] value stands in the file: its key and its line, a
    // line that goes on after a line break inside quotes included.
    struct ValueLine {
        QString key;
        qsizetype start = 0;
        qsizetype end = 0;
    };

    QHash<QString, QVariant> m_values;
    QByteArray m_text;             // the file as it was read
    QList<ValueLine> m_valueLines; // in the order of the file
    // Where values not yet in the file go: just after the first [General]
    // header's line, or, without one, at the top under a new header.
    qsizetype m_insertAt = 0;
    bool m_hasHeader = false;
    int m_damagedLine = 0;
    QByteArray m_damagedText;
};

// The file `kept` was read from with these keys (plain names) set to these
// string values, escaped as QSettings escapes them: a key the file has is
// rewritten where it stands (its last line, the one that is read), one it
// lacks goes after the [General] header, so that no text of another line can
// take it in. Every other line (other keys, other sections, comments, lines
// that can't be read) stays as it stands, so the file reads the same for
// everything but these keys, and a save of the same values changes no byte.
// Without a file: a [General] section with these values in this order.
QByteArray iniText(const QList<std::pair<QString, QString>>& values, const IniValues& kept = {});

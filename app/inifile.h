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

    // A line that is neither a value, a section nor a comment was found.
    bool isDamaged() const { return m_damaged; }
    bool contains(const QString& key) const { return m_values.contains(key); }
    QVariant value(const QString& key) const { return m_values.value(key); }

private:
    friend QByteArray iniText(const QList<std::pair<QString, QString>>& values, const IniValues& kept);

    QHash<QString, QVariant> m_values;
    // The lines as they stand in the file, to write back what the program
    // does not own: each [General] value's line by its key, and every other
    // section whole.
    QList<std::pair<QString, QByteArray>> m_generalLines;
    QByteArray m_otherSections;
    bool m_damaged = false;
};

// A [General] section with these keys (plain names) and string values, in
// this order, escaped as QSettings escapes them; then, as they stood in
// `kept`, its [General] values of other keys and its other sections, so a
// save keeps what others put into the file.
QByteArray iniText(const QList<std::pair<QString, QString>>& values, const IniValues& kept = {});

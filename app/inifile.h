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
    QHash<QString, QVariant> m_values;
    bool m_damaged = false;
};

// A [General] section with these keys (plain names) and string values, in
// this order, escaped as QSettings escapes them.
QByteArray iniText(const QList<std::pair<QString, QString>>& values);

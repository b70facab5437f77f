#pragma once

#include <QString>

#include <algorithm>

class QWidget;

// The open-file dialog for a program to run ("Select an executable"): any
// file may be picked (programs and scripts on this system have no common
// suffix), and none is added. The chosen full path, or empty.
QString findExe(QWidget* parent); // (findexe)

// A command line that runs the program at `path`, split back into that one
// word by the launcher (platform/process.h): as it is when nothing in it is
// special there, else in double quotes with \ " $ ` escaped.
inline QString programCommandLine(const QString& path) {
    static const QString special = QStringLiteral(" \t\n'\"\\");
    if (std::none_of(path.begin(), path.end(), [](QChar c) { return special.contains(c); }))
        return path;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c == u'\\' || c == u'"' || c == u'$' || c == u'`')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

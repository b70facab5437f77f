#pragma once

#include <QString>

class QWidget;

// The open-file dialog for a program to run ("Select an executable"): any
// file may be picked (programs and scripts on this system have no common
// suffix), and none is added. The chosen full path, or empty.
QString findExe(QWidget* parent); // (findexe)

// A command line that runs the program at `path`: quoted when it holds a
// blank, as a command line is split at blanks.
inline QString programCommandLine(const QString& path) {
    if (path.contains(u' '))
        return u'"' + path + u'"';
    return path;
}

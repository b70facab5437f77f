// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Where the program finds its own files, in the build tree and in an install.
class TestProgramFiles : public QObject {
    Q_OBJECT
private slots:
    void manualFolder_data();
    void manualFolder();
    void uiLibraryInstalledBelowPrefix();
};

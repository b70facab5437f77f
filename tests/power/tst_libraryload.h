// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Loading the program's own libraries (the user interface library, the
// remote-control module): only from where no one else can have put them.
class TestLibraryLoad : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void relativePathIsNotLoaded();
    void linkIntoAFolderAnyoneWrites();
};

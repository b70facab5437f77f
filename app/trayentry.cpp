#include "app/uientry.h"

#include <QApplication>

// Placeholder until the main window with its tray icon exists: the tray
// program starts its framework and ends at once.
int zol_ui_tray(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quellwatt"));
    return 0;
}

#include "app/applicationidentity.h"

#include "power/ui/powerpictures.h"

#include <QApplication>
#include <QIcon>

// The icon lives in the main window's static library.
static void initIdentityResources() {
    Q_INIT_RESOURCE(zolmain);
}

void setApplicationIdentity() {
    initIdentityResources();
    QApplication::setApplicationName(QStringLiteral("Quellwatt"));
    QApplication::setOrganizationName(QStringLiteral("Brondel"));
    QApplication::setDesktopFileName(QStringLiteral("quellwatt"));
    // Drawn by our own engine: Qt's SVG icon plugin need not load for it.
    QApplication::setWindowIcon(scalableSvgIcon(QStringLiteral(":/zol/main/quellwatt.svg")));
}

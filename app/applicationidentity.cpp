#include "app/applicationidentity.h"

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
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zol/main/quellwatt.svg")));
}

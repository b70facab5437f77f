// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/applicationidentity.h"

#include "ui/icons.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QWidget>

// The icon lives in the main window's static library.
static void initIdentityResources() {
    Q_INIT_RESOURCE(zolmain);
}

namespace {

// An icon without a picture at any size: a window given it has its own
// icon, and none is set on the X window.
class NoPictureEngine final : public QIconEngine {
public:
    void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
    QPixmap pixmap(const QSize&, QIcon::Mode, QIcon::State) override { return {}; }
    QIconEngine* clone() const override { return new NoPictureEngine; }
    bool isNull() override { return false; }
};

// Qt's window for a tray icon on an XEmbed tray.
constexpr QLatin1StringView kTrayIconWindow("QSystemTrayIconSys");

} // namespace

void setApplicationNames() {
    initIdentityResources();
    QApplication::setApplicationName(QStringLiteral("Quellwatt"));
    QApplication::setOrganizationName(QStringLiteral("Brondel"));
    QApplication::setDesktopFileName(QStringLiteral("quellwatt"));
}

void setApplicationIcon() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == kTrayIconWindow && !window->testAttribute(Qt::WA_SetWindowIcon))
            window->setWindowIcon(QIcon(new NoPictureEngine));
    // Drawn by our own engine: Qt's SVG icon plugin need not load for it.
    QApplication::setWindowIcon(scalableSvgIcon(QStringLiteral(":/zol/main/quellwatt.svg")));
}

void setApplicationIdentity() {
    setApplicationNames();
    setApplicationIcon();
}

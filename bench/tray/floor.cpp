// SPDX-License-Identifier: GPL-3.0-or-later
// The floor bench/idle measures the tray program against: the least a Qt 6
// program with a tray icon costs (an icon drawn in memory, shown, nothing
// else).
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::darkGreen);
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.setToolTip(QStringLiteral("floor"));
    icon.show();
    return app.exec();
}

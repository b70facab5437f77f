// SPDX-License-Identifier: GPL-3.0-or-later
// The floor bench/idle measures the main window's start against: the least
// a Qt 6 program that shows one window costs (an empty window of the main
// window's size, shown, nothing else).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("window floor"));
    window.setFixedSize(511, 241);
    window.show();
    return app.exec();
}

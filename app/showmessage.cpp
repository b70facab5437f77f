#include "app/uientry.h"

#include <QApplication>
#include <QMessageBox>
#include <memory>

int zol_ui_showmessage(int argc, char** argv, const char* text) {
    std::unique_ptr<QApplication> app;
    if (!qApp)
        app = std::make_unique<QApplication>(argc, argv);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quellwatt"), QString::fromUtf8(text), QMessageBox::Ok);
    box.exec();
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windowmodal.h"

#include <QApplication>
#include <QDialog>

int execWindowModal(QDialog& dialog, QWidget* parent) {
    dialog.setWindowModality(Qt::WindowModal);
    const int result = dialog.exec();
    if (parent && parent->isVisible() && !QApplication::activeWindow())
        parent->activateWindow();
    return result;
}

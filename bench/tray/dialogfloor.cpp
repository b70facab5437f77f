// SPDX-License-Identifier: GPL-3.0-or-later
// The floor bench/idle measures the timer dialog against: the least an open
// Qt 6 dialog with a field being typed into costs (a spin box with the
// focus, its caret blinking, nothing else).
#include <QApplication>
#include <QDialog>
#include <QSpinBox>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("dialog floor"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new QSpinBox(&dialog);
    layout->addWidget(box);
    box->setFocus();
    dialog.show();
    return app.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/findexe.h"

#include "ui/filedialogfields.h"

#include <QCoreApplication>
#include <QFileDialog>

QString findExe(QWidget* parent) {
    QFileDialog dialog(parent, QCoreApplication::translate("FindExe", "Select an executable"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QCoreApplication::translate("FindExe", "All files (*)"));
    labelFileDialogFields(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

#include "power/findexe.h"

#include <QFileDialog>

QString findExe(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Select an executable"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("All files (*)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

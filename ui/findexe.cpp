#include "ui/findexe.h"

#include "ui/filedialogfields.h"

#include <QFileDialog>

QString findExe(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Select an executable"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("All files (*)"));
    labelFileDialogFields(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

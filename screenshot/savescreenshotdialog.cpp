#include "screenshot/savescreenshotdialog.h"

#include "power/filedialogfields.h"

#include <QFileDialog>
#include <QPointer>

QFileDialog* makeSaveScreenshotDialog(QWidget* parent, const QString& folder, const QString& fileName,
                                      const QString& defaultSuffix) {
    auto* dialog = new QFileDialog(parent, QStringLiteral("Save screenshot file"), folder);
    dialog->setObjectName(QStringLiteral("savescreenshotdialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = {QStringLiteral("All files (*)"), QStringLiteral("JPEGs (*.jpg)"),
                                 QStringLiteral("Bitmaps (*.bmp)")};
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.front());
    dialog->setDefaultSuffix(defaultSuffix);
    dialog->selectFile(fileName);
    labelFileDialogFields(*dialog);
    return dialog;
}

ScreenshotDialogs::ScreenshotDialogs(QWidget* parent, std::function<void(const QString&)> message,
                                     std::function<void(const QString&)> error)
    : m_parent(parent), m_message(std::move(message)), m_error(std::move(error)) {}

std::optional<QString> ScreenshotDialogs::askSavePath(const QString& folder, const QString& fileName,
                                                      const QString& defaultSuffix) {
    // Guarded: the program may end while the dialog's own loop runs.
    QPointer<QFileDialog> dialog = makeSaveScreenshotDialog(m_parent, folder, fileName, defaultSuffix);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    std::optional<QString> path;
    if (dialog && accepted && !dialog->selectedFiles().isEmpty())
        path = dialog->selectedFiles().front();
    delete dialog;
    return path;
}

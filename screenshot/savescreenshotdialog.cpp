// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/savescreenshotdialog.h"

#include "ui/filedialogfields.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTreeView>

namespace {

// Qt's own file dialog (where the desktop offers none) sizes its detail
// columns for short samples ("128.88 GB") and opens at one fixed size, so
// the sizes, types and dates of real files show cut ("292...KiB"). Once the
// folder is read, each column is made as wide as what it holds and the
// dialog as wide as the columns need, within the screen, keeping its
// centre. A desktop's own dialog is left alone.
void fitDetailColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!view || !model)
        return;
    const auto fit = [&dialog, view] {
        QHeaderView* header = view->header();
        int wanted = 0;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            view->resizeColumnToContents(column);
            wanted += header->sectionSize(column);
        }
        // The columns need the viewport that wide; the rest of the dialog
        // (side bar, frames, margins) stays as it is.
        const int rest = dialog.width() - view->viewport()->width();
        const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
        const int room = screen
                             ? screen->availableGeometry().width() - (dialog.frameGeometry().width() - dialog.width())
                             : QWIDGETSIZE_MAX;
        const int width = std::min(std::max(dialog.width(), wanted + rest), room);
        if (width - rest < wanted) // no room for them all: the names give way
            header->resizeSection(
                0, std::max(header->sectionSizeHint(0), header->sectionSize(0) - (wanted - (width - rest))));
        if (width == dialog.width())
            return;
        const QPoint centre = dialog.geometry().center();
        dialog.resize(width, dialog.height());
        if (dialog.isVisible())
            dialog.move(centre.x() - width / 2, dialog.y());
    };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, fit, Qt::QueuedConnection);
}

// Qt's own dialog opens at its size hint even where the screen is smaller (a
// small screen, a large scale factor), its buttons then off the screen's
// edge: it is made to fit, with room for the frame the window manager adds.
void fitOnScreen(QFileDialog& dialog) {
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || !dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        return;
    const QSize room = screen->availableGeometry().size() - QSize(16, 48);
    const QSize wanted = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    if (wanted.width() > room.width() || wanted.height() > room.height())
        dialog.resize(wanted.boundedTo(room));
}

} // namespace

QFileDialog* makeSaveScreenshotDialog(QWidget* parent, const QString& folder, const QString& fileName,
                                      const QString& defaultSuffix) {
    auto* dialog =
        new QFileDialog(parent, QCoreApplication::translate("SaveScreenshotDialog", "Save screenshot file"), folder);
    dialog->setObjectName(QStringLiteral("savescreenshotdialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = {QCoreApplication::translate("SaveScreenshotDialog", "All files (*)"),
                                 QCoreApplication::translate("SaveScreenshotDialog", "JPEGs (*.jpg)"),
                                 QCoreApplication::translate("SaveScreenshotDialog", "Bitmaps (*.bmp)")};
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.front());
    dialog->setDefaultSuffix(defaultSuffix);
    dialog->selectFile(fileName);
    labelFileDialogFields(*dialog);
    fitOnScreen(*dialog);
    fitDetailColumns(*dialog);
    return dialog;
}

ScreenshotDialogs::ScreenshotDialogs(std::function<void(const QString&)> message,
                                     std::function<void(const QString&)> error)
    : m_message(std::move(message)), m_error(std::move(error)) {}

std::optional<QString> ScreenshotDialogs::askSavePath(const QString& folder, const QString& fileName,
                                                      const QString& defaultSuffix) {
    // The dialog is asked for from the tray menu or by a hot key, not from a
    // window: it opens in the middle of the screen, over a modal dialog
    // only where one is open (it could not be used beside it).
    // Guarded: the program may end while the dialog's own loop runs.
    QPointer<QFileDialog> dialog =
        makeSaveScreenshotDialog(QApplication::activeModalWidget(), folder, fileName, defaultSuffix);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    std::optional<QString> path;
    if (dialog && accepted && !dialog->selectedFiles().isEmpty())
        path = dialog->selectedFiles().front();
    delete dialog;
    return path;
}

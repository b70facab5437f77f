// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "screenshot/screenshottaker.h"

#include <functional>

class QFileDialog;
class QWidget;

// The save dialog of the screenshots (savescreenshotdialog): "Save
// screenshot file", filters "All files", "JPEGs (*.jpg)", "Bitmaps (*.bmp)"
// with the first chosen, opened in `folder` with `fileName` filled in; an
// existing file is replaced without a question. Qt's own dialog widens its
// columns to what the folder holds, and itself to them.
QFileDialog* makeSaveScreenshotDialog(QWidget* parent, const QString& folder, const QString& fileName,
                                      const QString& defaultSuffix);

// The prompts of the screenshots: the save dialog above, centred on the
// screen (or on the modal dialog open), the messages through the main
// window's boxes.
class ScreenshotDialogs : public ScreenshotPrompts {
public:
    ScreenshotDialogs(std::function<void(const QString&)> message, std::function<void(const QString&)> error);
    std::optional<QString> askSavePath(const QString& folder, const QString& fileName,
                                       const QString& defaultSuffix) override;
    void showMessage(const QString& text) override { m_message(text); }
    void showError(const QString& text) override { m_error(text); }

private:
    std::function<void(const QString&)> m_message;
    std::function<void(const QString&)> m_error;
};

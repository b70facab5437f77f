// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/filedialogfields.h"

#include <QFileDialog>
#include <QLabel>

void labelFileDialogFields(QFileDialog& dialog) {
    const char* const pairs[][2] = {{"lookInLabel", "lookInCombo"}, {"fileTypeLabel", "fileTypeCombo"}};
    for (const auto& [labelName, fieldName] : pairs) {
        auto* label = dialog.findChild<QLabel*>(QLatin1String(labelName));
        auto* field = dialog.findChild<QWidget*>(QLatin1String(fieldName));
        if (label && field && !label->buddy())
            label->setBuddy(field);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QFileDialog;

// Qt's own file dialog (shown where the desktop offers none) leaves its
// "Look in:" and "Files of type:" labels without their drop-downs as
// buddies, so a screen reader names those by the folder or filter they hold.
// Makes each label its field's buddy; a desktop's own dialog is left alone.
void labelFileDialogFields(QFileDialog& dialog);

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QDialog;
class QWidget;

// Runs `dialog` modal to the window it was opened from only, so that the
// tray icon and its menu, windows of their own, keep answering while it is
// open. The window manager may leave the focus nowhere once the dialog has
// gone: `parent`, when shown, then takes it back, for the keyboard.
int execWindowModal(QDialog& dialog, QWidget* parent);

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the desktop knows the program's windows, for the tray program and
// "showmessage" alike: the name "Quellwatt" (the X window class), the
// organisation, the desktop entry "quellwatt" and the icon. No display name
// is set: Qt would append it to every window title, and the titles are the
// program's own texts. Call once the QApplication exists, before any window.
void setApplicationIdentity();

// The same in two steps, for the tray program: the names first, the icon
// once its tray icon shows. The tray icon's own X window (the one a tray
// embeds, never seen as a window) then carries no window icon, so the
// program's picture is not drawn at four sizes for it at start; every
// other window, made before or after, carries the icon as before.
void setApplicationNames();
void setApplicationIcon();

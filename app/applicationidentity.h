#pragma once

// How the desktop knows the program's windows, for the tray program and
// "showmessage" alike: the name "Quellwatt" (the X window class), the
// organisation, the desktop entry "quellwatt" and the icon. No display name
// is set: Qt would append it to every window title, and the titles are the
// program's own texts. Call once the QApplication exists, before any window.
void setApplicationIdentity();

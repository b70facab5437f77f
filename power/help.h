#pragma once

#include <QString>

// Opens the program's HTML manual in the user's browser at a topic: "" is the
// start page, "::/timer.htm" a page, "::/zol_configuration.htm#anchor" a
// place in one. The manual lives in the folder "help" beside the executable,
// start page "index.htm". Without it, a plain message box tells the user
// where the online help is.
void openhelp(const QString& topic);

// The online help address the message names.
extern const char* const kOnlineHelpAddress;

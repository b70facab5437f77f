#pragma once

#include <QString>
#include <QUrl>

// Opens the program's HTML manual in the user's browser at a topic: "" is the
// start page, "::/timer.htm" a page, "::/zol_configuration.htm#anchor" a
// place in one. The manual is found by manualFolder() (power/programfiles.h),
// start page "index.htm". Without it, a plain message box says "Help file was
// not found. Please refer to online help at " and kOnlineHelpAddress.
void openhelp(const QString& topic);

// Where a topic is in the manual held in `folder`; an empty URL when the
// manual (its index.htm) is not there.
QUrl helpurl(const QString& folder, const QString& topic);

// The maker's online help address, which the message names when the manual
// is missing.
extern const char* const kOnlineHelpAddress;

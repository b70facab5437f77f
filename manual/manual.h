// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens the program's HTML manual in the user's browser at a topic: "" is the
// start page, "::/timer.htm" a page, "::/zol_configuration.htm#anchor" a
// place in one. The manual is found by manualFolder() (power/programfiles.h),
// start page "index.htm". Without it, a plain message box says "Help file was
// not found. Please refer to online help at " and kOnlineHelpAddress. When
// no browser can be started (the system's opener ends with an error, or
// nothing opens the page), the box says so and where the manual is. A place
// in a page is reached through the redirect page "quellwatt-help.htm" in the
// user's runtime folder (platform::writeRuntimeFile), which the system's
// opener cannot drop the "#anchor" of.
void openHelp(const QString& topic);
// The same, telling those messages through `tell` instead of a message box.
void openHelp(const QString& topic, const std::function<void(const QString& message)>& tell);

// Where a topic is in the manual held in `folder`; an empty URL when the
// manual (its index.htm) is not there.
QUrl helpUrl(const QString& folder, const QString& topic);

// The maker's online help address, which the message names when the manual
// is missing.
extern const char* const kOnlineHelpAddress;

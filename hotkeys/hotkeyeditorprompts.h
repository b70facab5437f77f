// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What the hot key page asks of the user.
class HotkeyEditorPrompts {
public:
    virtual ~HotkeyEditorPrompts() = default;
    // A plain message box with OK.
    virtual void message(const QString& text) = 0;
    // A program file to run (findexe); its full path, or empty.
    virtual QString findExecutable() = 0;
};

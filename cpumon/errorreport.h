// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The program's error report: a message box with an error icon, captioned
// "Quellwatt", the message with a period appended where it lacks one.
class ErrorReport {
public:
    virtual ~ErrorReport() = default;
    virtual void showError(const QString& message) = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The error box's text: the message with a period added when its last
// character comes after the period in code order (a letter, a digit, a
// colon), so "Unable to create directory" is shown as a sentence and
// "Done." or "Stop!" stay as they are.
QString errorText(const QString& message);

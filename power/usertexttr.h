// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/usertext.h"

#include <QString>

// `text` in the user's language: its form translated in the "UserText"
// context, then filled in with its arguments; empty for no text.
QString translatedText(const platform::UserText& text);

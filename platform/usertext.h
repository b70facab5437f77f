// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

// lupdate reads QT_TRANSLATE_NOOP by its name; the platform layer links no
// Qt, so it is defined here where Qt has not defined it.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace platform {

// A text for the user made where there is no Qt, apart from its language: its
// English form, with %1, %2, ... where the arguments go, and the arguments
// (a path, a character's number, the system's error text). The forms are
// marked QT_TRANSLATE_NOOP("UserText", ...); the windows and balloons show
// them translated (translatedText, power/usertexttr.h), the verbs print
// english().
struct UserText {
    const char* form = nullptr; // none: there is nothing to tell
    std::vector<std::string> arguments;

    bool empty() const { return form == nullptr; }
    std::string english() const;
};

// `form` with each %1 ... %9 that has an argument replaced by it, in one
// pass (a %1 inside an argument stays as it is); other % signs as they are.
inline std::string filledIn(std::string_view form, const std::vector<std::string>& arguments) {
    std::string text;
    for (size_t i = 0; i < form.size(); ++i) {
        const size_t n = i + 1 < form.size() ? size_t(form[i + 1] - '0') : 0;
        if (form[i] == '%' && n >= 1 && n <= 9 && n <= arguments.size()) {
            text += arguments[n - 1];
            ++i;
        } else {
            text += form[i];
        }
    }
    return text;
}

inline std::string UserText::english() const {
    return form ? filledIn(form, arguments) : std::string();
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <string_view>

// Diagnostics of the platform layer: why a call to the system did nothing
// (a service's refusal, a program that could not start, a grab the X server
// refused), one line on standard error each, so that a service manager's
// journal keeps them. Off by default; switched on as Qt's logging categories
// are, by QT_LOGGING_RULES ("quellwatt.*.debug=true"), read here without Qt
// so that the verbs stay free of it. The lines have Qt's default form,
// "category: text", as those of the Qt code's categories (core/logcategories.h).
namespace platform {

class LogCategory {
public:
    explicit constexpr LogCategory(const char* name) : m_name(name) {}
    LogCategory(const LogCategory&) = delete;
    LogCategory& operator=(const LogCategory&) = delete;

    const char* name() const { return m_name; }
    // Whether its debug lines are switched on; QT_LOGGING_RULES is read at
    // the first call.
    bool enabled() const;

private:
    const char* m_name;
    mutable std::atomic<signed char> m_enabled{-1}; // -1: not read yet
};

// The platform's categories.
inline const LogCategory kDBusLog{"quellwatt.dbus"};       // sd-bus calls: service, member, error
inline const LogCategory kProcessLog{"quellwatt.process"}; // programs started
inline const LogCategory kX11Log{"quellwatt.x11"};         // requests the X server refused
inline const LogCategory kPortalLog{"quellwatt.portal"};   // the desktop portal's answers

// Writes "name: text" and a line break to standard error when `category`
// is switched on; `format` and the values as printf() takes them.
void logDebug(const LogCategory& category, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Whether `rules`, in the form of QT_LOGGING_RULES, switch the debug lines
// of `category` on: rules separated by ';' or line breaks, each
// "pattern[.debug|.info|.warning|.critical] = true|false", the pattern a
// category's name with '*' at its start, its end or both; the last rule that
// matches decides, none: off. Malformed rules are passed over, as Qt does.
bool debugEnabledByRules(std::string_view rules, std::string_view category);

} // namespace platform

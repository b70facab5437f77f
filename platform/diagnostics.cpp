// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

// The rules are read as Qt reads QT_LOGGING_RULES (QLoggingSettingsParser
// and QLoggingRule in qtbase's src/corelib/io/qloggingregistry.cpp):
// https://doc.qt.io/qt-6/qloggingcategory.html#logging-rules
namespace platform {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

// What one rule says of the debug lines of `category`: 1 on, 0 off, -1 it
// does not speak of them (or is malformed).
int ruleFor(std::string_view pattern, bool on, std::string_view category) {
    static constexpr std::string_view kLevels[] = {".debug", ".info", ".warning", ".critical"};
    for (std::string_view level : kLevels)
        if (pattern.size() >= level.size() && pattern.substr(pattern.size() - level.size()) == level) {
            if (level != ".debug")
                return -1;
            pattern.remove_suffix(level.size());
            break;
        }
    bool left = false, right = false; // "name*", "*name"
    if (!pattern.empty() && pattern.back() == '*') {
        left = true;
        pattern.remove_suffix(1);
    }
    if (!pattern.empty() && pattern.front() == '*') {
        right = true;
        pattern.remove_prefix(1);
    }
    if (pattern.find('*') != std::string_view::npos)
        return -1; // '*' only at the start or the end
    if (!left && !right)
        return pattern == category ? on : -1;
    // As Qt does, the pattern's first place in the name decides.
    const std::size_t at = category.find(pattern);
    if (at == std::string_view::npos)
        return -1;
    const bool matches = (left && right) || (left && at == 0) || (right && at == category.size() - pattern.size());
    return matches ? on : -1;
}

} // namespace

bool debugEnabledByRules(std::string_view rules, std::string_view category) {
    bool enabled = false;
    bool inRules = true; // the variable's rules need no [Rules] line
    while (!rules.empty()) {
        const std::size_t end = rules.find_first_of(";\n");
        const std::string_view line = trimmed(rules.substr(0, end));
        rules.remove_prefix(end == std::string_view::npos ? rules.size() : end + 1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            inRules = sameLetters(trimmed(line.substr(1, line.size() - 2)), "rules");
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inRules || equals == std::string_view::npos || line.find('=', equals + 1) != std::string_view::npos)
            continue;
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (value != "true" && value != "false")
            continue;
        const int said = ruleFor(trimmed(line.substr(0, equals)), value == "true", category);
        if (said >= 0)
            enabled = said == 1;
    }
    return enabled;
}

bool LogCategory::enabled() const {
    signed char state = m_enabled.load(std::memory_order_relaxed);
    if (state < 0) {
        const char* rules = std::getenv("QT_LOGGING_RULES");
        state = rules && debugEnabledByRules(rules, m_name) ? 1 : 0;
        m_enabled.store(state, std::memory_order_relaxed);
    }
    return state == 1;
}

void logDebug(const LogCategory& category, const char* format, ...) {
    if (!category.enabled())
        return;
    char text[1024];
    va_list values;
    va_start(values, format);
    const int length = std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    if (length < 0)
        return;
    // One write, so that the lines of two processes sharing the journal's
    // stream don't interleave.
    std::string line = std::string(category.name()) + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace platform

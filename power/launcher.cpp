// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/launcher.h"

#include "platform/process.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

BusyIndicator g_busyIndicator = nullptr;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 to UTF-8; unpaired surrogates and an odd last byte become U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    const size_t units = bytes.size() / 2;
    auto unit = [&](size_t k) -> char16_t {
        const auto a = static_cast<uint8_t>(bytes[2 * k]);
        const auto b = static_cast<uint8_t>(bytes[2 * k + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    for (size_t k = 0; k < units; ++k) {
        const char16_t u = unit(k);
        if (u >= 0xD800 && u < 0xDC00 && k + 1 < units) {
            const char16_t low = unit(k + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                ++k;
                continue;
            }
        }
        appendUtf8(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
    }
    if (bytes.size() % 2)
        appendUtf8(out, 0xFFFD);
    return out;
}

// UTF-8 kept as it is, but invalid sequences replaced, so callers always get
// valid UTF-8 (the locale conversion does that check).
std::string checkedUtf8(std::string_view bytes) {
    std::string out;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<uint8_t>(bytes[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= bytes.size();
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<uint8_t>(bytes[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= minimum[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp < 0xE000);
        if (ok) {
            out.append(bytes.substr(i, len));
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

std::string decodeText(std::string_view bytes) {
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE)
        return utf16ToUtf8(bytes.substr(2), false);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF)
        return utf16ToUtf8(bytes.substr(2), true);
    if (bytes.size() >= 3 && uint8_t(bytes[0]) == 0xEF && uint8_t(bytes[1]) == 0xBB && uint8_t(bytes[2]) == 0xBF)
        return checkedUtf8(bytes.substr(3));
    return platform::localeToUtf8(bytes);
}

} // namespace

std::vector<std::string> decodeOutputLines(const std::string& bytes) {
    std::string text = decodeText(bytes);
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);

    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

void setBusyIndicator(BusyIndicator indicator) {
    g_busyIndicator = indicator;
}

namespace {

platform::UserText start(const std::string& commandLine, const std::vector<std::string>& variables) {
    // Longer command lines than the 260 characters of the original buffer are
    // passed whole: nothing here limits them, and cutting one would start a
    // different command.
    platform::UserText problem;
    if (platform::startDetached(commandLine, problem, variables))
        return {};
    std::fprintf(stderr, "zol: can't start \"%s\": %s\n", commandLine.c_str(), problem.english().c_str());
    return problem;
}

} // namespace

std::string runProgram(const std::string& commandLine) {
    return start(commandLine, {}).english();
}

platform::UserText runProgram(const std::string& commandLine, Starter starter) {
    return start(commandLine, {std::string(kStarterVariable) + (starter == Starter::User ? "=user" : "=timer")});
}

std::string programCommandLine(const std::string& path) {
    // UTF-8 sequences hold no ASCII bytes: the special characters are found
    // byte by byte.
    if (path.find_first_of(" \t\n'\"\\") == std::string::npos)
        return path;
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '\\' || c == '"' || c == '$' || c == '`')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string startedBy() {
    const char* value = std::getenv(kStarterVariable);
    return value ? value : "";
}

bool startedAtScreen() {
    return startedBy() == "user" || platform::inputIsTerminal();
}

void runCaptured(const std::string& commandLine, std::vector<std::string>& outputLines,
                 std::vector<std::string>& errorLines) {
    if (g_busyIndicator)
        g_busyIndicator(true);
    outputLines.clear();
    errorLines.clear();
    std::string out, err;
    if (platform::runCapturedBytes(commandLine, out, err)) {
        outputLines = decodeOutputLines(out);
        errorLines = decodeOutputLines(err);
    }
    if (g_busyIndicator)
        g_busyIndicator(false);
}

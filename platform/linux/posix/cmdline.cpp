// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/process.h"

// The quoting of the POSIX shell, the way users of this platform write a
// command line, without anything the shell does beyond quoting:
// https://pubs.opengroup.org/onlinepubs/9799919799/utilities/V3_chap02.html#tag_19_02

namespace platform {
namespace {

bool separates(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// The position of the byte at `index` as the user counts it: characters
// from 1, a UTF-8 sequence being one.
size_t characterNumber(std::string_view line, size_t index) {
    size_t number = 0;
    for (size_t i = 0; i <= index && i < line.size(); ++i)
        number += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return number;
}

UserText notClosed(std::string_view line, size_t quote) {
    return {QT_TRANSLATE_NOOP("UserText", "the %1 at character %2 is not closed"),
            {std::string(1, line[quote]), std::to_string(characterNumber(line, quote))}};
}

// Inside double quotes a backslash keeps its meaning only before these.
bool escapableInDoubleQuotes(char c) {
    return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

} // namespace

std::vector<std::string> splitCommandLine(std::string_view line, UserText& problem) {
    problem = {};
    std::vector<std::string> words;
    std::string word;
    bool inWord = false; // "" and '' make a word, empty as it is
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = line[i];
        if (separates(c)) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        if (c == '\\') {
            if (i + 1 == n) {
                problem = {QT_TRANSLATE_NOOP("UserText", "the line ends in a backslash with nothing after it"), {}};
                return {};
            }
            // A backslash and a line break join two lines; both go.
            if (line[++i] != '\n') {
                word += line[i];
                inWord = true;
            }
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos) {
                problem = notClosed(line, i);
                return {};
            }
            word.append(line.substr(i + 1, close - i - 1));
            i = close;
            continue;
        }
        if (c == '"') {
            const size_t open = i;
            for (++i; i < n && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < n && escapableInDoubleQuotes(line[i + 1])) {
                    if (line[++i] != '\n')
                        word += line[i];
                } else {
                    word += line[i];
                }
            }
            if (i == n) {
                problem = notClosed(line, open);
                return {};
            }
            continue;
        }
        word += c;
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

} // namespace platform

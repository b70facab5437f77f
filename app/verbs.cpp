// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/verbs.h"

#include "power/powercommands.h"

const std::vector<Verb>& verbTable() {
    static const std::vector<Verb> table = [] {
        std::vector<Verb> verbs;
        for (const PowerCommand& command : powerCommands())
            verbs.push_back({command.verb, &command});
        verbs.push_back({"showmessage", nullptr});
        return verbs;
    }();
    return table;
}

const Verb* findVerb(std::string_view word) {
    for (const Verb& verb : verbTable())
        if (word == verb.name)
            return &verb;
    return nullptr;
}

std::optional<std::string> showMessageText(int argc, const char* const* argv) {
    if (argc < 3)
        return std::nullopt;
    std::string text;
    for (int i = 2; i < argc; ++i) {
        text += ' ';
        text += argv[i];
    }
    return text;
}

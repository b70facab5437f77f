#include "app/verbs.h"

#include "power/poweractions.h"

const std::vector<Verb>& verbtable() {
    static const std::vector<Verb> table = {
        {"shutdown", [](PowerActions& a) { a.doshutdown(false); }},
        {"restart", [](PowerActions& a) { a.dorestart(false); }},
        {"sleep", [](PowerActions& a) { a.dosleep(); }},
        {"hibernate", [](PowerActions& a) { a.dohibernate(); }},
        {"logoff", [](PowerActions& a) { a.dologoff(false); }},
        {"lockworkstation", [](PowerActions& a) { a.dolockworkstation(); }},
        {"switchuser", [](PowerActions& a) { a.doswitchuser(); }},
        {"turnscreenoff", [](PowerActions& a) { a.doturnscreenoff(); }},
        {"forceshutdown", [](PowerActions& a) { a.doshutdown(true); }},
        {"forcerestart", [](PowerActions& a) { a.dorestart(true); }},
        {"forcelogoff", [](PowerActions& a) { a.dologoff(true); }},
        {"abortshutdown", [](PowerActions& a) { a.doabortshutdown(); }},
        // The verb shows nothing when no screen saver answers.
        {"screensaver", [](PowerActions& a) { a.doscreensaver(); }},
        {"powersettings", [](PowerActions& a) { a.dopowersettings(); }},
        {"showmessage", nullptr},
    };
    return table;
}

const Verb* findverb(std::string_view word) {
    for (const Verb& verb : verbtable())
        if (word == verb.name)
            return &verb;
    return nullptr;
}

std::optional<std::string> showmessagetext(int argc, const char* const* argv) {
    if (argc < 3)
        return std::nullopt;
    std::string text;
    for (int i = 2; i < argc; ++i) {
        text += ' ';
        text += argv[i];
    }
    return text;
}

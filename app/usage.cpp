#include "app/usage.h"

#include "app/verbs.h"

// ZOL_VERSION comes from the project version (app/CMakeLists.txt).

std::string usageText(const std::string& manualFolder) {
    std::string text = "Usage: zol [VERB]\n"
                       "Without a verb, Quellwatt starts in the notification area (tray), unless it\n"
                       "already runs for this user. With a verb it performs that one action and ends.\n"
                       "\n"
                       "Verbs:\n";
    std::string line = " ";
    for (const Verb& verb : verbtable()) {
        std::string word = verb.action ? verb.name : std::string(verb.name) + " TEXT";
        if (line.size() + 1 + word.size() > 78) {
            text += line + "\n";
            line = " ";
        }
        line += " " + word;
    }
    text += line + "\n";
    text += "\n"
            "  --help     show this text\n"
            "  --version  show the version\n"
            "\n"
            "More in \"man zol\"";
    if (!manualFolder.empty())
        text += " and in the manual, " + manualFolder + "/index.htm";
    text += "\n";
    return text;
}

std::string versionText() { return "zol (Quellwatt) " ZOL_VERSION "\n"; }

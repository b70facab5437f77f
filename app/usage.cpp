// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/usage.h"

#include "app/verbs.h"

// ZOL_VERSION comes from the project version (app/CMakeLists.txt).

std::string usageText(const std::string& manualFolder) {
    std::string text = "Usage: zol [VERB]\n"
                       "       zol schedule|cancel|status ...\n"
                       "Without a verb, Quellwatt starts in the notification area (tray), unless it\n"
                       "already runs for this user. With a verb it performs that one action and ends.\n"
                       "\n"
                       "Verbs:\n";
    // The verbs in lines of at most 78 characters, indented by two.
    std::size_t lineLength = 1;
    text += ' ';
    for (const Verb& verb : verbTable()) {
        const std::string word = verb.command ? verb.name : std::string(verb.name) + " TEXT";
        if (lineLength + 1 + word.size() > 78) {
            text += "\n ";
            lineLength = 1;
        }
        text += ' ';
        text += word;
        lineLength += 1 + word.size();
    }
    text += '\n';
    text += "\n"
            "The running tray program's timer, for scripts:\n"
            "  zol schedule [--at \"YYYY-MM-DD HH:MM[:SS]\" | --in DURATION] [--warn SECONDS]\n"
            "               [--when-idle | --when-inactive DURATION | --when-process-ends PID|NAME |\n"
            "                --when-battery-below PERCENT | --when-network-quiet KIBPS[/DURATION]]\n"
            "               (VERB | -- COMMAND LINE...)\n"
            "             arm the task (DURATION as 90m, 1h30m, 45s); once due, it waits for the\n"
            "             CPU idle, the user away, a process's end, the battery at or below the\n"
            "             percent on battery power, or the network below KIBPS (for 5m unless given)\n"
            "  zol cancel   end the armed task, as \"Stop Timer\"\n"
            "  zol status   print the task in one line (\"none\" and exit status 3 without one)\n"
            "Exit status 1: no tray program answers; 2: bad input, nothing changed.\n"
            "\n"
            "  --help     show this text\n"
            "  --version  show the version\n"
            "\n"
            "More in \"man zol\"";
    if (!manualFolder.empty())
        text += " and in the manual, " + manualFolder + "/index.htm";
    text += "\n";
    return text;
}

std::string versionText() {
    return "zol (Quellwatt) " ZOL_VERSION "\n"
           "License GPL-3.0-or-later: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: "zol <verb>" performs one power action and ends (exit
// code 1 when the service refused it); no
// verb, or a word that is none, starts the tray program unless one already
// runs (a plain "zol" then shows that one's window); "--help" and "--version"
// answer on standard output. The verbs never load Qt: the user interface
// lives in libzol_ui.so, loaded only for the tray program and "showmessage".

#include "app/schedulecommand.h"
#include "app/singleinstance.h"
#include "app/usage.h"
#include "app/verbs.h"
#include "platform/dbus.h"
#include "platform/display.h"
#include "platform/library.h"
#include "platform/notifications.h"
#include "platform/process.h"
#include "power/launcher.h"
#include "power/poweractions.h"
#include "power/powercommands.h"
#include "power/programfiles.h"

#include <cstdio>
#include <string_view>

namespace {

// Beside zol in the build tree, in the install's library folder otherwise.
void* loadUi() {
    std::string failures;
    for (const std::string& path : uiLibraryPaths(platform::executableFolder())) {
        std::string error;
        if (void* lib = platform::loadLibrary(path, error))
            return lib;
        failures += "\n  " + error;
    }
    std::fprintf(stderr, "zol: the user interface library could not be loaded:%s\n", failures.c_str());
    return nullptr;
}

// A plain message box. Over ssh, or with a display that is gone, there is
// nothing to show it on.
void showBox(int argc, char** argv, const std::string& text) {
    if (!platform::displayAnswers())
        return;
    if (void* ui = loadUi())
        if (auto show =
                reinterpret_cast<int (*)(int, char**, const char*)>(platform::librarySymbol(ui, "zol_ui_showmessage")))
            show(argc, argv, text.c_str());
}

void showMessage(int argc, char** argv) {
    if (const auto text = showMessageText(argc, argv))
        showBox(argc, argv, *text);
}

// A power verb. A refusal by the service is printed and fails the verb (exit
// code 1); started by the tray program (a hot key, the timer), whose
// children's standard error goes nowhere, it is also shown in a balloon.
int runVerb(const Verb& verb) {
    std::vector<std::string> refusals;
    platform::RequestOptions options;
    options.interactive = startedAtScreen();
    options.refused = [&refusals](const platform::Refusal& refusal) { refusals.push_back(refusalText(refusal)); };
    verb.command->run(*makePowerActions(options));
    if (refusals.empty())
        return 0;
    for (const std::string& text : refusals)
        std::fprintf(stderr, "zol: %s: %s\n", verb.name, text.c_str());
    if (!startedBy().empty()) {
        const platform::DBusConnectionHandle session = platform::openSessionBus();
        platform::makeNotifications(session.get())->notify("Quellwatt", refusals.front(), 10000);
    }
    return 1;
}

void runTray(int argc, char** argv, int showRequests) {
    if (!platform::displayAnswers()) {
        std::fprintf(stderr, "zol: no display answers to show the tray program on "
                             "(set DISPLAY, or QT_QPA_PLATFORM=offscreen to run it unseen)\n");
        return;
    }
    if (void* ui = loadUi())
        if (auto run = reinterpret_cast<int (*)(int, char**, int)>(platform::librarySymbol(ui, "zol_ui_tray")))
            run(argc, argv, showRequests);
}

// Where the single-instance lock can't be kept safe, two tray programs could
// run: none starts, and the user is told why.
void refuse(int argc, char** argv, const std::string& problem) {
    const std::string text = "Quellwatt does not start: " + problem +
                             ". Its lock needs a private folder (set XDG_RUNTIME_DIR, or remove what is in the way).";
    std::fprintf(stderr, "zol: %s\n", text.c_str());
    showBox(argc, argv, text);
}

} // namespace

int main(int argc, char** argv) {
    if (const Verb* verb = findVerb(argc > 1 ? argv[1] : "")) {
        if (verb->command)
            return runVerb(*verb);
        showMessage(argc, argv);
        return 0;
    }
    // Asked only when no verb matched, so every verb stays exactly as it is.
    if (const std::string_view word = argc > 1 ? argv[1] : ""; word == "--help" || word == "--version") {
        const std::string text =
            word == "--help" ? usageText(manualFolder(platform::executableFolder())) : versionText();
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    // The running tray program's task: "zol schedule", "zol cancel", "zol status".
    if (argc > 1 && isTaskCommand(argv[1]))
        return runTaskCommand(argc, argv);
    // A start by the user (no parameter) while the tray program runs brings
    // its window forward: the way back to it where no tray shows its icon.
    const SingleInstance instance = singleInstanceCheck(argc <= 1);
    if (instance.outcome == SingleInstance::Outcome::Running) {
        if (instance.problem.empty())
            return 0;
        std::fprintf(stderr, "zol: Quellwatt already runs, but it could not be asked to show its window: %s\n",
                     instance.problem.c_str());
        return 1;
    }
    if (instance.outcome == SingleInstance::Outcome::Refused) {
        refuse(argc, argv, instance.problem);
        return 1;
    }
    if (instance.showRequests < 0)
        std::fprintf(stderr, "zol: a later start of zol will not be able to show this one's window: %s\n",
                     instance.problem.c_str());
    runTray(argc, argv, instance.showRequests);
    return 0;
}

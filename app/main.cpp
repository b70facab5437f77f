// The program entry: "zol <verb>" performs one power action and ends; no
// verb, or a word that is none, starts the tray program unless one already
// runs; "--help" and "--version" answer on standard output. The verbs never
// load Qt: the user interface lives in libzol_ui.so, loaded only for the tray
// program and "showmessage".

#include "app/singleinstance.h"
#include "app/usage.h"
#include "app/verbs.h"
#include "platform/display.h"
#include "platform/process.h"
#include "power/poweractions.h"
#include "power/programfiles.h"

#include <cstdio>
#include <dlfcn.h>
#include <string_view>

namespace {

// Beside zol in the build tree, in the install's library folder otherwise.
void* loadui() {
    std::string failures;
    for (const std::string& path : uiLibraryPaths(platform::executablefolder())) {
        if (void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return lib;
        failures += std::string("\n  ") + dlerror();
    }
    std::fprintf(stderr, "zol: the user interface library could not be loaded:%s\n", failures.c_str());
    return nullptr;
}

void showmessage(int argc, char** argv) {
    const auto text = showmessagetext(argc, argv);
    // Over ssh, or with a display that is gone, there is nothing to show the
    // message on.
    if (!text || !platform::displayanswers())
        return;
    if (void* ui = loadui())
        if (auto show = reinterpret_cast<int (*)(int, char**, const char*)>(dlsym(ui, "zol_ui_showmessage")))
            show(argc, argv, text->c_str());
}

void tray(int argc, char** argv) {
    if (!platform::displayanswers()) {
        std::fprintf(stderr, "zol: no display answers to show the tray program on "
                             "(set DISPLAY, or QT_QPA_PLATFORM=offscreen to run it unseen)\n");
        return;
    }
    if (void* ui = loadui())
        if (auto run = reinterpret_cast<int (*)(int, char**)>(dlsym(ui, "zol_ui_tray")))
            run(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    if (const Verb* verb = findverb(argc > 1 ? argv[1] : "")) {
        if (verb->action)
            verb->action(*makePowerActions());
        else
            showmessage(argc, argv);
        return 0;
    }
    // Asked only when no verb matched, so every verb stays exactly as it is.
    if (const std::string_view word = argc > 1 ? argv[1] : ""; word == "--help" || word == "--version") {
        const std::string text =
            word == "--help" ? usageText(manualFolder(platform::executablefolder())) : versionText();
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    if (singleinstancecheck())
        return 0;
    tray(argc, argv);
    return 0;
}

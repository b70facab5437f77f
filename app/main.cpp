// The program entry: "zol <verb>" performs one power action and ends; no
// verb, or a word that is none, starts the tray program unless one already
// runs. The verbs never load Qt: the user interface lives in libzol_ui.so,
// loaded only for the tray program and "showmessage".

#include "app/singleinstance.h"
#include "app/verbs.h"
#include "platform/display.h"
#include "platform/process.h"
#include "power/poweractions.h"

#include <cstdio>
#include <dlfcn.h>

namespace {

void* loadui() {
    const std::string path = platform::executablefolder() + "/libzol_ui.so";
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        std::fprintf(stderr, "zol: %s\n", dlerror());
    return lib;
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
    if (singleinstancecheck())
        return 0;
    tray(argc, argv);
    return 0;
}

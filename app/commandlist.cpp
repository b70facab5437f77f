// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/commandlist.h"

const std::vector<std::string>& commandList() {
    static const std::vector<std::string> list = {
        "zol showmessage Hello, World!",
        "zol shutdown",
        "zol restart",
        "zol sleep",
        "zol hibernate",
        "zol screensaver",
        "zol turnscreenoff",
        "zol powersettings",
        "zol logoff",
        "zol lockworkstation",
        "zol switchuser",
        "zol forceshutdown",
        "zol forcerestart",
        "zol forcelogoff",
        "zol abortshutdown",
    };
    return list;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/autostart.h"

#include "platform/settingsfiles.h"
#include "platform/userfolders.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

namespace {

class XdgAutostart : public Autostart {
public:
    bool writeEntry(AutostartScope scope, const std::string& executable) override {
        const std::string entry = "[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Quellwatt\n"
                                  "Comment=Power control in the notification area\n"
                                  "Exec=" +
                                  autostartExec(executable) +
                                  "\n"
                                  "Icon=quellwatt\n"
                                  "Terminal=false\n"
                                  "X-GNOME-Autostart-enabled=true\n";
        // Replaced in one step, so a desktop never reads half an entry.
        return m_files->write(autostartEntryPath(scope), entry, FileAccess::Everyone).status == FileStatus::Done;
    }

    bool removeEntry(AutostartScope scope) override {
        const std::string path = autostartEntryPath(scope);
        return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    }

private:
    const std::unique_ptr<SettingsFiles> m_files = makeSettingsFiles();
};

} // namespace

std::string autostartEntryPath(AutostartScope scope) {
    const std::string folder = scope == AutostartScope::User ? userConfigFolder() : allUsersConfigFolder();
    return folder + "/autostart/quellwatt.desktop";
}

// https://specifications.freedesktop.org/desktop-entry-spec/latest/exec-variables.html:
// inside a quoted argument ", `, $ and \ take a backslash; a literal % is
// written %%; then the value as a whole escapes each backslash once more.
std::string autostartExec(const std::string& executable) {
    std::string quoted = "\"";
    for (char c : executable) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\')
            value += '\\';
        if (c == '\n') {
            value += "\\n";
            continue;
        }
        value += c;
    }
    return value;
}

std::unique_ptr<Autostart> makeAutostart() {
    return std::make_unique<XdgAutostart>();
}

} // namespace platform

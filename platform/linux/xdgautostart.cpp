#include "platform/autostart.h"

#include "platform/userfolders.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// Written beside the entry and renamed over it: a desktop never reads half
// an entry.
bool writeAtomically(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

class XdgAutostart : public Autostart {
public:
    bool writeEntry(AutostartScope scope, const std::string& executable) override {
        const std::string path = autostartEntryPath(scope);
        if (!makeFolders(path.substr(0, path.rfind('/'))))
            return false;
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
        return writeAtomically(path, entry);
    }

    bool removeEntry(AutostartScope scope) override {
        const std::string path = autostartEntryPath(scope);
        return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    }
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

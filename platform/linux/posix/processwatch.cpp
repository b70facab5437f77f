// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/processwatch.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// proc(5): /proc/<pid>/comm, cmdline and stat (field 22, starttime, in clock
// ticks since boot); /proc/sys/kernel/random/boot_id names the boot.
// pidfd_open(2): a descriptor that becomes readable when the process ends.

namespace platform {
namespace {

std::string trimmedLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0'))
        text.pop_back();
    return text;
}

const std::string& bootId() {
    static const std::string id = trimmedLine(fileText("/proc/sys/kernel/random/boot_id"));
    return id;
}

// Field 22 of /proc/<pid>/stat, counted after the name in parentheses,
// which may itself hold blanks and parentheses.
std::string startTicks(const std::string& stat) {
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // state is field 3; starttime is field 22: 20 fields on.
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field))
            return {};
    return field;
}

std::string startOf(int pid) {
    const std::string ticks = startTicks(fileText("/proc/" + std::to_string(pid) + "/stat"));
    return ticks.empty() ? std::string() : bootId() + ":" + ticks;
}

// The file name of the program the process runs (its first argument).
std::string programName(int pid) {
    const std::string cmdline = fileText("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string first = cmdline.substr(0, cmdline.find('\0'));
    const std::size_t slash = first.rfind('/');
    return slash == std::string::npos ? first : first.substr(slash + 1);
}

class PidfdWatch : public ProcessEndWatch {
public:
    PidfdWatch(int pid, const std::string& start) : m_pid(pid), m_start(start) {
        m_fd = int(syscall(SYS_pidfd_open, pid, 0));
        // No such process: it has ended. Any other failure (no pidfd on
        // this system) leaves the process to be looked at by its start.
        m_gone = m_fd < 0 && errno == ESRCH;
        // Opened first, checked after: a number given again between the two
        // steps is then seen by its other start.
        if (m_fd >= 0 && !sameProcess()) {
            close(m_fd);
            m_fd = -1;
            m_gone = true;
        }
    }
    ~PidfdWatch() override {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool ended() override {
        if (m_gone)
            return true;
        if (m_fd < 0)
            return m_gone = !sameProcess();
        pollfd p{m_fd, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }
    int pollDescriptor() const override { return m_gone ? -1 : m_fd; }

private:
    // The process the number named at `start` is still there (a zombie
    // counts as ended: its stat's state is 'Z').
    bool sameProcess() const {
        const std::string stat = fileText("/proc/" + std::to_string(m_pid) + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || stat.compare(close, 3, ") Z") == 0)
            return false;
        return m_start.empty() || startOf(m_pid) == m_start;
    }

    int m_pid;
    std::string m_start;
    int m_fd = -1;
    bool m_gone = false;
};

} // namespace

std::vector<ProcessEntry> userProcesses() {
    std::vector<ProcessEntry> found;
    DIR* proc = opendir("/proc");
    if (!proc)
        return found;
    const uid_t me = getuid();
    const int self = getpid();
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (*end || pid <= 0 || pid == self)
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0 || st.st_uid != me)
            continue;
        ProcessEntry process;
        process.pid = int(pid);
        process.name = trimmedLine(fileText(folder + "/comm"));
        // The short name is cut at 15 bytes: the program's own name then.
        if (process.name.size() >= 15) {
            const std::string program = programName(process.pid);
            if (program.size() > process.name.size() && program.compare(0, process.name.size(), process.name) == 0)
                process.name = program;
        }
        process.start = startOf(process.pid);
        if (!process.name.empty())
            found.push_back(std::move(process));
    }
    closedir(proc);
    std::sort(found.begin(), found.end(), [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
    return found;
}

std::string processStart(int pid) {
    return pid > 0 ? startOf(pid) : std::string();
}

std::vector<ProcessEntry> processesNamed(const std::vector<ProcessEntry>& processes, const std::string& name) {
    std::vector<ProcessEntry> named;
    for (const ProcessEntry& process : processes)
        if (process.name == name || programName(process.pid) == name)
            named.push_back(process);
    return named;
}

std::unique_ptr<ProcessEndWatch> watchProcessEnd(int pid, const std::string& start) {
    return std::make_unique<PidfdWatch>(pid, start);
}

} // namespace platform

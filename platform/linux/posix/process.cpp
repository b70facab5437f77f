// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/process.h"

#include "platform/diagnostics.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Why findProgram() found nothing for `program`.
UserText whyNotFound(const std::string& program) {
    if (program.find('/') == std::string::npos)
        return {QT_TRANSLATE_NOOP("UserText", "there is no program %1 in %2 or on PATH"),
                {program, executableFolder()}};
    struct stat st {};
    if (stat(program.c_str(), &st) != 0)
        return {"%1: %2", {program, std::strerror(errno)}};
    if (S_ISDIR(st.st_mode))
        return {QT_TRANSLATE_NOOP("UserText", "%1 is a folder"), {program}};
    return {QT_TRANSLATE_NOOP("UserText", "%1 is not an executable file"), {program}};
}

// posix_spawn's attributes and file actions, released with the object.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
        // Signals we block or ignore are not passed on.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    void setFlags(short extra) {
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | extra);
    }
    void closeTheRest() { posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1); }
    void silenceOutput() {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }

    // Spawns the words; the pid, or -1 with `problem` set when no program
    // could be started.
    pid_t spawn(const std::vector<std::string>& words, UserText& problem) {
        if (words.empty() || words.front().empty()) {
            problem = {QT_TRANSLATE_NOOP("UserText", "the command line names no program"), {}};
            return -1;
        }
        const std::string path = findProgram(words.front());
        if (path.empty()) {
            problem = whyNotFound(words.front());
            return -1;
        }
        std::vector<char*> argv;
        for (const std::string& w : words)
            argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (const int error = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environment); error != 0) {
            problem = {"%1: %2", {path, std::strerror(error)}};
            return -1;
        }
        return pid;
    }

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    char** environment = environ;
};

void waitFor(pid_t pid) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void logNotStarted(const std::string& commandLine, const UserText& problem) {
    logDebug(kProcessLog, "can't start \"%s\": %s", commandLine.c_str(), problem.english().c_str());
}

} // namespace

std::string executableFolder() {
    char buf[PATH_MAX];
    const ssize_t len = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (len <= 0)
        return ".";
    std::string path(buf, static_cast<size_t>(len));
    const size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string findProgram(const std::string& program) {
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return isExecutableFile(program) ? program : std::string();
    const std::string own = executableFolder() + "/" + program;
    if (isExecutableFile(own))
        return own;
    // The current folder is not searched, nor are empty PATH entries (which
    // would mean it): a file dropped there must not shadow a program.
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty() || dir.front() != '/')
            continue;
        const std::string candidate = std::string(dir) + "/" + program;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

// https://portland.freedesktop.org/doc/xdg-open.html: exit code 0 when the
// browser took the address.
std::string addressOpener() {
    return findProgram("xdg-open");
}

bool startDetached(const std::string& commandLine, UserText& problem, const std::vector<std::string>& variables) {
    SpawnSetup setup;
    // Ours, but those named in `variables` as they say.
    std::vector<std::string> entries;
    std::vector<char*> environment;
    if (!variables.empty()) {
        for (char** v = environ; *v; ++v) {
            const std::string_view entry(*v);
            const std::string_view name = entry.substr(0, entry.find('=') + 1); // with its '='
            bool replaced = false;
            for (const std::string& added : variables)
                replaced = replaced || std::string_view(added).substr(0, name.size()) == name;
            if (!replaced)
                entries.emplace_back(entry);
        }
        entries.insert(entries.end(), variables.begin(), variables.end());
        for (std::string& entry : entries)
            environment.push_back(entry.data());
        environment.push_back(nullptr);
        setup.environment = environment.data();
    }
    // A session of its own: the child outlives us and takes no signals meant
    // for our terminal or process group.
    setup.setFlags(POSIX_SPAWN_SETSID);
    // None of our descriptors: the three standard ones on /dev/null, so the
    // child doesn't hold our terminal or our output pipe open.
    setup.silenceOutput();
    setup.closeTheRest();
    const std::vector<std::string> words = splitCommandLine(commandLine, problem);
    const pid_t pid = problem.empty() ? setup.spawn(words, problem) : -1;
    if (pid < 0) {
        logNotStarted(commandLine, problem);
        return false;
    }
    // Reaped as soon as it ends, so no zombie is left in a long-running tray
    // program; a verb process that ends first hands the child to init.
    try {
        std::thread([pid] { waitFor(pid); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child is started all the same.
    }
    return true;
}

bool runCapturedBytes(const std::string& commandLine, std::string& out, std::string& err) {
    out.clear();
    err.clear();
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return false;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    SpawnSetup setup;
    setup.setFlags(0);
    posix_spawn_file_actions_adddup2(&setup.actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, errPipe[1], STDERR_FILENO);
    setup.closeTheRest();
    UserText problem;
    const std::vector<std::string> words = splitCommandLine(commandLine, problem);
    const pid_t pid = problem.empty() ? setup.spawn(words, problem) : -1;
    // Our copies of the write ends go, so reading ends when the child's do.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        logNotStarted(commandLine, problem);
        close(outPipe[0]);
        close(errPipe[0]);
        return false;
    }

    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    char buf[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || fds[k].revents == 0)
                continue;
            const ssize_t got = read(fds[k].fd, buf, sizeof buf);
            if (got > 0) {
                sinks[k]->append(buf, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[k].fd);
                fds[k].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0)
            close(f.fd);
    waitFor(pid);
    return true;
}

std::string localeToUtf8(std::string_view bytes) {
    std::string result;
    if (bytes.empty())
        return result;
    const char* codeset = "ASCII";
    locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (loc)
        codeset = nl_langinfo_l(CODESET, loc);
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (loc)
        freelocale(loc);
    if (cd == reinterpret_cast<iconv_t>(-1))
        cd = iconv_open("UTF-8", "ASCII");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(bytes);

    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buf[1024];
    while (inLeft > 0) {
        char* outp = buf;
        size_t outLeft = sizeof buf;
        const size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
        result.append(buf, static_cast<size_t>(outp - buf));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte that doesn't belong to the character set, or a sequence
            // cut off at the end: one replacement character, then go on.
            result += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return result;
}

} // namespace platform

namespace platform {

bool inputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/instance.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kLockName = "ZOLMutex.lock";
constexpr const char* kSocketName = "ZOLMutex.socket";

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Why the existing `path` is no private folder of this user; empty when it is one.
std::string unsafe(const std::string& path, const struct stat& st) {
    if (S_ISLNK(st.st_mode))
        return path + " is a symbolic link, not a folder";
    if (!S_ISDIR(st.st_mode))
        return path + " is not a folder";
    if (st.st_uid != getuid())
        return path + " belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    if ((st.st_mode & 077) != 0)
        return path + " is open to other users (mode " + octal(st.st_mode) + ", it must be 0700)";
    return {};
}

// The address of the socket in `folder`. A socket's path holds at most 107
// bytes (sun_path), and a runtime folder can be longer (a CI's, a
// container's): the folder is then reached through a descriptor of its own,
// as /proc/self/fd/<n>/ZOLMutex.socket, which the kernel follows to it.
class SocketPlace {
public:
    explicit SocketPlace(const std::string& folder) : m_path(folder + "/" + kSocketName) {
        m_folder = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder < 0) {
            m_problem = "can't open " + folder + ": " + std::strerror(errno);
            return;
        }
        m_address.sun_family = AF_UNIX;
        const std::string reached = m_path.size() < sizeof m_address.sun_path
                                        ? m_path
                                        : "/proc/self/fd/" + std::to_string(m_folder) + "/" + kSocketName;
        if (reached.size() >= sizeof m_address.sun_path) {
            m_problem = "the path of " + m_path + " is too long";
            return;
        }
        std::memcpy(m_address.sun_path, reached.c_str(), reached.size() + 1);
    }
    ~SocketPlace() {
        if (m_folder >= 0)
            close(m_folder);
    }
    SocketPlace(const SocketPlace&) = delete;
    SocketPlace& operator=(const SocketPlace&) = delete;

    // Why the socket can't be reached; empty when it can.
    const std::string& problem() const { return m_problem; }
    const std::string& path() const { return m_path; }
    const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    socklen_t size() const { return sizeof m_address; }
    // A socket left by a program that ended without removing it goes.
    void removeOld() const { unlinkat(m_folder, kSocketName, 0); }

private:
    std::string m_path;
    int m_folder = -1;
    sockaddr_un m_address{};
    std::string m_problem;
};

} // namespace

std::string instanceFolder(std::string& problem, const std::string& tmp) {
    problem.clear();
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    std::string base = tmp;
    if (base.empty()) {
        const char* tmpDir = std::getenv("TMPDIR");
        base = tmpDir && *tmpDir == '/' ? tmpDir : "/tmp";
    }
    const std::string path = base + "/zol-" + std::to_string(getuid());
    if (mkdir(path.c_str(), 0700) == 0) {
        // Made by us: a umask can only have taken rights away.
        if (chmod(path.c_str(), 0700) != 0) {
            problem = path + ": " + std::strerror(errno);
            return {};
        }
        return path;
    }
    if (errno != EEXIST) {
        problem = "can't make " + path + ": " + std::strerror(errno);
        return {};
    }
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        problem = path + ": " + std::strerror(errno);
        return {};
    }
    problem = unsafe(path, st);
    return problem.empty() ? path : std::string();
}

InstanceLock takeInstanceLock(const std::string& folder, std::string& problem) {
    problem.clear();
    const std::string path = folder + "/" + kLockName;
    // Close-on-exec: a program the tray starts must not keep the lock alive
    // after the tray has ended. No symbolic link followed, no FIFO waited on.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        problem = "can't open " + path + ": " + std::strerror(errno);
        return InstanceLock::Failed;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
        close(fd);
        problem = path + " is not a file of this user";
        return InstanceLock::Failed;
    }
    int r;
    while ((r = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r == 0)
        return InstanceLock::Taken; // The descriptor stays open, and the lock with it, until the process ends.
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK)
        return InstanceLock::Held;
    problem = "can't lock " + path + ": " + std::strerror(error);
    return InstanceLock::Failed;
}

int listenForRequests(const std::string& folder, std::string& problem) {
    problem.clear();
    const SocketPlace place(folder);
    if (!place.problem().empty()) {
        problem = place.problem();
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        problem = std::string("can't make a socket: ") + std::strerror(errno);
        return -1;
    }
    place.removeOld();
    if (bind(fd, place.address(), place.size()) != 0 || listen(fd, 8) != 0) {
        problem = "can't listen on " + place.path() + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

bool sendRequest(const std::string& folder, const std::string& request, std::string& problem) {
    problem.clear();
    const SocketPlace place(folder);
    if (!place.problem().empty()) {
        problem = place.problem();
        return false;
    }
    // The running program makes its socket right after taking the lock: a
    // start that came between the two waits for it a little.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            problem = std::string("can't make a socket: ") + std::strerror(errno);
            return false;
        }
        if (connect(fd, place.address(), place.size()) == 0) {
            const std::string line = request + "\n";
            const bool sent = send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
            if (!sent)
                problem = "can't send to " + place.path() + ": " + std::strerror(errno);
            close(fd);
            return sent;
        }
        const int error = errno;
        close(fd);
        if (error != ENOENT && error != ECONNREFUSED) {
            problem = "can't connect to " + place.path() + ": " + std::strerror(error);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    problem = "nothing listens on " + place.path();
    return false;
}

int acceptRequest(int listening) {
    for (;;) {
        const int fd = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return -1;
        // The folder is the user's own; the sender is checked all the same.
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid())
            return fd;
        close(fd);
    }
}

RequestRead readRequest(int connection, std::string& buffer, std::string& request) {
    char chunk[kMaxRequestSize];
    for (;;) {
        const ssize_t got = recv(connection, chunk, kMaxRequestSize - buffer.size(), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK ? RequestRead::Waiting : RequestRead::Failed;
        if (got == 0)
            return RequestRead::Failed;
        buffer.append(chunk, static_cast<size_t>(got));
        if (const size_t end = buffer.find('\n'); end != std::string::npos) {
            request = buffer.substr(0, end);
            return RequestRead::Complete;
        }
        if (buffer.size() >= kMaxRequestSize)
            return RequestRead::Failed;
    }
}

} // namespace platform

#include "app/singleinstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string singleinstancelockpath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return std::string(runtime) + "/ZOLMutex.lock";
    return "/tmp/ZOLMutex-" + std::to_string(getuid()) + ".lock";
}

bool singleinstancecheck(const std::string& lockpath) {
    const std::string path = lockpath.empty() ? singleinstancelockpath() : lockpath;
    // Close-on-exec: a program the tray starts must not keep the lock alive
    // after the tray has ended. No symlinks followed (the /tmp fallback).
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false; // Nothing to tell by: let this one start.
    // A lock file of another user (possible in the /tmp fallback) tells
    // nothing about our own instances.
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_uid != getuid()) {
        close(fd);
        return false;
    }
    int r;
    while ((r = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r == 0)
        return false; // The descriptor stays open, and the lock with it, until the process ends.
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held;
}

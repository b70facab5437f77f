// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/files.h"

#include "platform/instance.h"
#include "platform/linux/posix/writeall.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Not std::ifstream: libstdc++'s file buffer throws at a failed read(2)
// whatever the stream's exception mask says.
std::string fileText(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, std::size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(fd);
    return text;
}

std::string writeRuntimeFile(const std::string& name, const std::string& content) {
    std::string problem;
    const std::string folder = instanceFolder(problem);
    struct stat info {};
    // Nobody else may put a file or a link in its place, or read it.
    if (folder.empty() || lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    const std::string path = folder + "/" + name;
    std::string temporary = path + ".XXXXXX";
    // mkostemp makes the file new, mode 0600, never through a link.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    const bool complete = writeAll(fd, content);
    if (close(fd) != 0 || !complete || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return {};
    }
    return path;
}

} // namespace platform

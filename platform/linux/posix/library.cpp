// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/library.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Whether no one else can have put `real` (an absolute path without links)
// there: the file and each folder above it belong to a trusted owner, and
// no one else can write them, a folder with its sticky bit aside (as /tmp:
// there no one else can replace or rename what is ours).
bool placedByTrusted(const std::string& real, std::string& error) {
    // Who may have put it there: root, we, and the owner of our own
    // executable, who could change the program itself anyway.
    struct stat self;
    const uid_t programOwner = stat("/proc/self/exe", &self) == 0 ? self.st_uid : 0;
    const auto trusted = [&](uid_t owner) { return owner == 0 || owner == geteuid() || owner == programOwner; };
    std::string path = real;
    bool file = true;
    for (;;) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            error = real + ": " + std::strerror(errno);
            return false;
        }
        if (!trusted(st.st_uid)) {
            error = real + ": not loaded, " + path + " belongs to another user";
            return false;
        }
        if ((st.st_mode & S_IWOTH) && (file || !(st.st_mode & S_ISVTX))) {
            error = real + ": not loaded, anyone can write " + path;
            return false;
        }
        if (path == "/")
            return true;
        path.erase(path.rfind('/'));
        if (path.empty())
            path = "/";
        file = false;
    }
}

} // namespace

void* loadLibrary(const std::string& path, std::string& error) {
    // A relative path would be looked up from the current folder.
    if (path.empty() || path.front() != '/') {
        error = path + ": not loaded, not an absolute path";
        return nullptr;
    }
    char real[PATH_MAX];
    if (!realpath(path.c_str(), real)) {
        error = path + ": cannot open shared object file: " + std::strerror(errno);
        return nullptr;
    }
    if (!placedByTrusted(real, error))
        return nullptr;
    // Lazy, as for a program linked with its libraries: the many functions
    // of the libraries Qt brings along (ICU, fontconfig, ...) are bound when
    // first called instead of all at once here. Our own libraries are linked
    // with -z now, so a function they need that is missing still fails here.
    void* library = dlopen(real, RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        error = dlerror();
    return library;
}

void* librarySymbol(void* library, const char* name) {
    return dlsym(library, name);
}

} // namespace platform

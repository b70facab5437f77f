// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/settingsfiles.h"

#include "platform/linux/posix/writeall.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symlinks are followed; a link to nothing
// gives the path the link points at, so that it is created there.
std::string realFile(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0 || length == static_cast<ssize_t>(sizeof target))
            break;
        std::string next(target, static_cast<size_t>(length));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return path;
}

FileOutcome outcome(FileStatus status, int error, const std::string& path) {
    return {status, error ? std::strerror(error) : std::string(), path};
}

// Write permission as the user set it: the mode's write bits count for root
// too, so a file or folder made read-only stays unwritten whoever runs us.
int writeError(const std::string& path, const struct stat& info) {
    if ((info.st_mode & 0222) == 0)
        return EACCES;
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

// Makes the missing folders of `folder` with `mode`; existing ones are left
// as they are.
int makeFolders(const std::string& folder, mode_t mode) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            return 0;
    }
}

// The name write() gives the new file of `file` in its folder: "." + the
// file's name + "." + mkostemp's six letters and digits.
std::string temporaryPrefix(const std::string& file) {
    return "." + file.substr(file.rfind('/') + 1) + ".";
}

bool isTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// The entry `name` of `dir` when it is one of our unfinished new files: a
// regular file, not a link, of this user, and not locked by a write going
// on; it is checked and removed through one descriptor of the file, and only
// when the name still names that file.
void removeIfStale(int dir, const char* name) {
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened, named;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() && opened.st_nlink == 1 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        ::unlinkat(dir, name, 0);
    ::close(fd);
}

class PosixSettingsFiles : public SettingsFiles {
public:
    PosixSettingsFiles() { refill(); }
    ~PosixSettingsFiles() override {
        for (int& fd : m_spare)
            if (fd >= 0)
                ::close(fd);
    }
    PosixSettingsFiles(const PosixSettingsFiles&) = delete;
    PosixSettingsFiles& operator=(const PosixSettingsFiles&) = delete;

    FileOutcome read(const std::string& path, std::string& content) override {
        content.clear();
        const int fd = openRetrying([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
        if (fd < 0) {
            const int error = errno;
            refill();
            if (error == ENOENT || error == ENOTDIR)
                return outcome(FileStatus::Missing, 0, path);
            return outcome(FileStatus::Unreadable, error, path);
        }
        char buffer[16384];
        int error = 0;
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                error = errno;
            if (got <= 0)
                break;
            content.append(buffer, static_cast<size_t>(got));
        }
        ::close(fd);
        refill();
        if (error) {
            content.clear();
            return outcome(FileStatus::Unreadable, error, path);
        }
        return outcome(FileStatus::Done, 0, path);
    }

    FileOutcome write(const std::string& path, const std::string& content, FileAccess access) override {
        removeStaleCopies(path);
        const FileOutcome result = replace(realFile(path), content, access);
        refill();
        return result;
    }

    void removeStaleCopies(const std::string& path) override {
        const std::string file = realFile(path);
        const std::string prefix = temporaryPrefix(file);
        const int dir =
            openRetrying([&] { return ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        DIR* entries = dir >= 0 ? ::fdopendir(dir) : nullptr;
        if (!entries) {
            if (dir >= 0)
                ::close(dir);
            refill();
            return;
        }
        while (const dirent* entry = ::readdir(entries))
            if (isTemporaryName(entry->d_name, prefix))
                removeIfStale(dir, entry->d_name);
        ::closedir(entries);
        refill();
    }

    bool mayWrite(const std::string& path) override {
        std::string at = realFile(path);
        struct stat info;
        if (::stat(at.c_str(), &info) == 0 && writeError(at, info) != 0)
            return false;
        do {
            at = folderOf(at);
        } while (::stat(at.c_str(), &info) != 0 && at != "/");
        return S_ISDIR(info.st_mode) && writeError(at, info) == 0;
    }

private:
    FileOutcome replace(const std::string& file, const std::string& content, FileAccess access) {
        const std::string folder = folderOf(file);
        struct stat info;
        if (::stat(folder.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return outcome(FileStatus::Failed, errno, folder);
            if (const int error = makeFolders(folder, access == FileAccess::Owner ? 0700 : 0755))
                return outcome(error == EACCES || error == EROFS ? FileStatus::ReadOnly : FileStatus::Failed, error,
                               folder);
            if (::stat(folder.c_str(), &info) != 0)
                return outcome(FileStatus::Failed, errno, folder);
        }
        if (!S_ISDIR(info.st_mode))
            return outcome(FileStatus::Failed, ENOTDIR, folder);
        if (const int error = writeError(folder, info))
            return outcome(FileStatus::ReadOnly, error, folder);

        mode_t mode = access == FileAccess::Owner ? 0600 : 0644;
        if (::stat(file.c_str(), &info) == 0) {
            if (!S_ISREG(info.st_mode))
                return outcome(FileStatus::Failed, S_ISDIR(info.st_mode) ? EISDIR : EINVAL, file);
            if (const int error = writeError(file, info))
                return outcome(FileStatus::ReadOnly, error, file);
            mode = info.st_mode & 07777; // the replacement keeps the mode the user gave the file
        } else if (errno != ENOENT) {
            return outcome(FileStatus::Failed, errno, file);
        }

        // mkostemp creates the file 0600, so it is never readable by others
        // before its mode is set, and no byte is written before that. The
        // lock, held until the file is in place, tells removeStaleCopies of
        // another program that this one is not left over; a file that such a
        // program removed in the moment before the lock is made anew.
        const std::string pattern = folder + "/" + temporaryPrefix(file) + "XXXXXX";
        std::string temporary;
        int fd = -1;
        for (int attempt = 0; fd < 0; ++attempt) {
            fd = openRetrying([&] {
                temporary = pattern;
                return ::mkostemp(temporary.data(), O_CLOEXEC);
            });
            if (fd < 0)
                return outcome(FileStatus::Failed, errno, folder);
            ::flock(fd, LOCK_EX); // where locks are not offered, the file is written all the same
            struct stat created;
            if (attempt < 3 && ::fstat(fd, &created) == 0 && created.st_nlink == 0) {
                ::close(fd);
                fd = -1;
            }
        }
        bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
        int error = ok ? 0 : errno;
        // Renamed before it is closed, so the lock covers the rename; the
        // content is on the disk already (fsync).
        if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
            ok = false;
            error = errno;
        }
        ::close(fd);
        if (!ok) {
            ::unlink(temporary.c_str());
            return outcome(FileStatus::Failed, error, file);
        }
        // The rename itself reaches the disk with the folder's entry.
        const int dir = openRetrying([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return outcome(FileStatus::Done, 0, file);
    }

    // Out of descriptors (the open-file limit reached, say by many network
    // connections): one held in reserve is given up and the open tried
    // again. A write needs two at most, the new file and its folder.
    template <typename Open> int openRetrying(Open open) {
        for (;;) {
            const int fd = open();
            if (fd >= 0 || (errno != EMFILE && errno != ENFILE))
                return fd;
            int* spare = nullptr;
            for (int& candidate : m_spare)
                if (candidate >= 0)
                    spare = &candidate;
            if (!spare)
                return fd;
            ::close(*spare);
            *spare = -1;
        }
    }

    void refill() {
        for (int& fd : m_spare)
            if (fd < 0)
                fd = ::open("/", O_PATH | O_CLOEXEC);
    }

    int m_spare[2] = {-1, -1};
};

} // namespace

std::unique_ptr<SettingsFiles> makeSettingsFiles() {
    return std::make_unique<PosixSettingsFiles>();
}

} // namespace platform

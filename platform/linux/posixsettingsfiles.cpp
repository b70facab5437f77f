#include "platform/settingsfiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

bool writeAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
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
        const FileOutcome result = replace(realFile(path), content, access);
        refill();
        return result;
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
        // before its mode is set, and no byte is written before that.
        const size_t slash = file.rfind('/');
        const std::string pattern = folder + "/." + file.substr(slash + 1) + ".XXXXXX";
        std::string temporary;
        const int fd = openRetrying([&] {
            temporary = pattern;
            return ::mkostemp(temporary.data(), O_CLOEXEC);
        });
        if (fd < 0)
            return outcome(FileStatus::Failed, errno, folder);
        bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
        int error = ok ? 0 : errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
            ok = false;
            error = errno;
        }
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

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

namespace platform {

// How reading or writing a settings file went.
enum class FileStatus {
    Done,       // read, or written in one atomic step
    Missing,    // there is no such file (a symlink to nothing counts as none)
    Unreadable, // it is there but could not be read
    ReadOnly,   // the file or its folder is read-only: nothing was written
    Failed,     // writing failed: the file is as it was
};

struct FileOutcome {
    FileStatus status = FileStatus::Done;
    // The system's reason (strerror) where one is known, else empty.
    std::string reason;
    // The path concerned: the real file behind a symlink, or for ReadOnly
    // the read-only file or folder.
    std::string path;
};

// Who may read what a write creates: the owner only (a file 0600, new
// folders 0700) or everyone (0644, 0755). Existing files and folders keep
// their modes.
enum class FileAccess { Owner, Everyone };

// The settings files: whole-file reads and atomic replacements.
class SettingsFiles {
public:
    virtual ~SettingsFiles() = default;

    // The whole content of `path`, symlinks followed.
    virtual FileOutcome read(const std::string& path, std::string& content) = 0;

    // Replaces the file at `path` by `content` in one step: a new file in the
    // same folder, renamed over the old one, so a crash leaves the old file
    // or the new one. A symlink is followed to its real file, which is
    // replaced in its own folder (the link stays). Missing folders are
    // made. A file or folder without write permission is not touched
    // (ReadOnly), even for root.
    virtual FileOutcome write(const std::string& path, const std::string& content, FileAccess access) = 0;

    // Whether write() would go ahead: the file (or, where there is none, its
    // nearest existing folder) may be written.
    virtual bool mayWrite(const std::string& path) = 0;

    // Removes the new files that writes of `path` left unfinished (the
    // process killed before its rename): full copies of the settings, the
    // scrambled password in them. Only ours are touched: a regular file in
    // the real file's folder named exactly as write() names its new file,
    // owned by this user, and not being written now (write() holds a lock on
    // its new file until it is in place). write() does this first too.
    virtual void removeStaleCopies(const std::string& path) = 0;
};

// The real files. It holds a few descriptors in reserve from its creation
// on, so a write still succeeds when the process has used up its open-file
// limit (a save while ending).
std::unique_ptr<SettingsFiles> makeSettingsFiles();

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace platform {

// True when `path` names a regular file (a link to one counts).
bool isRegularFile(const std::string& path);

// The whole text of the file at `path`, as far as it can be read: "" when it
// can't be opened, the part read before an error when reading fails (a
// /proc file of a process that ended after it was opened). Never throws.
std::string fileText(const std::string& path);

// Writes `content` as the file `name` in the user's private runtime folder
// (instanceFolder, platform/instance.h), readable and writable by the user
// alone, replacing the one written before in one step. The folder must be a
// real folder of this user that nobody else may write into; a shared one
// (/tmp, a runtime folder open to others) is not written into. Returns the
// file's path; empty when it was not written.
std::string writeRuntimeFile(const std::string& name, const std::string& content);

} // namespace platform

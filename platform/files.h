// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace platform {

// True when `path` names a regular file (a link to one counts).
bool isRegularFile(const std::string& path);

// Writes `content` as the file `name` in the user's private runtime folder
// (instanceFolder, platform/instance.h), readable and writable by the user
// alone, replacing the one written before in one step. The folder must be a
// real folder of this user that nobody else may write into; a shared one
// (/tmp, a runtime folder open to others) is not written into. Returns the
// file's path; empty when it was not written.
std::string writeRuntimeFile(const std::string& name, const std::string& content);

} // namespace platform

#pragma once

#include <string>

namespace platform {

// True when `path` names a regular file (a link to one counts).
bool isRegularFile(const std::string& path);

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Bytes received and sent since boot by every network interface but the
// loopback ("lo"), added up, from the kernel's /proc/net/dev (`path` is
// settable for tests); nothing when the file can't be read or parsed.
std::optional<std::uint64_t> networkBytes(const std::string& path = "/proc/net/dev");

// The same from the text of such a file.
std::optional<std::uint64_t> parseNetworkBytes(const std::string& text);

} // namespace platform

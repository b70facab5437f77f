// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/networkcounters.h"

#include "platform/files.h"

#include <sstream>

// proc(5), /proc/net/dev: two header lines, then one line per interface,
// "name: " and 16 counters, the first received bytes and the ninth sent bytes.

namespace platform {

std::optional<std::uint64_t> parseNetworkBytes(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::uint64_t total = 0;
    bool any = false;
    while (std::getline(lines, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue; // a header line
        std::string name = line.substr(0, colon);
        name.erase(0, name.find_first_not_of(" \t"));
        if (name == "lo")
            continue;
        std::istringstream counters(line.substr(colon + 1));
        std::uint64_t value[9] = {};
        for (std::uint64_t& v : value)
            if (!(counters >> v))
                return std::nullopt;
        total += value[0] + value[8];
        any = true;
    }
    // A file with only its header has no interface but the loopback: 0.
    if (!any && text.find('|') == std::string::npos)
        return std::nullopt;
    return total;
}

std::optional<std::uint64_t> networkBytes(const std::string& path) {
    // A file that can't be read gives "", which has no header: none.
    return parseNetworkBytes(fileText(path));
}

} // namespace platform

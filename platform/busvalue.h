// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One value of the bus's type system as the served objects and their
// callers exchange them: the kinds the program's own interface uses. A
// value of any other kind read from a message keeps its signature and no
// content (`readable` false), so that its receiver can say it was the
// wrong type.
struct BusValue {
    std::string signature; // "b", "i", "u", "x", "t", "d", "s", "as", "a{sv}"; anything else: unread
    bool boolean = false;
    std::int64_t integer = 0;                              // "i", "x", and "u", "t" within its range
    std::uint64_t unsigned_ = 0;                           // "u", "t"
    double number = 0.0;                                   // "d"
    std::string text;                                      // "s"
    std::vector<std::string> texts;                        // "as"
    std::vector<std::pair<std::string, BusValue>> entries; // "a{sv}"
    bool readable = true;

    static BusValue ofBool(bool value);
    static BusValue ofInt32(std::int32_t value);
    static BusValue ofUInt32(std::uint32_t value);
    static BusValue ofInt64(std::int64_t value);
    static BusValue ofDouble(double value);
    static BusValue ofString(std::string value);
    static BusValue ofStrings(std::vector<std::string> values);
    static BusValue ofDict(std::vector<std::pair<std::string, BusValue>> entries);
};

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

struct sd_bus_message;

namespace platform {

// One property value out of a D-Bus variant, for the basic types the power
// services use; anything else (containers, unexpected types) is Other, so a
// service that answers with a wrong type reads as "missing", never as garbage.
struct DictOther {
    bool operator==(const DictOther&) const = default;
};
using DictValue = std::variant<DictOther, bool, std::int64_t, std::uint64_t, double, std::string>;
using Dict = std::map<std::string, DictValue>;

// Reads an a{sv} at the message's read position into `dict`. Returns the
// sd-bus result (negative errno on a malformed message).
int readDict(sd_bus_message* message, Dict& dict);
// Reads the variant at the read position.
int readVariant(sd_bus_message* message, DictValue& value);

// Typed look-ups; the integer ones accept any integer type whose value fits.
bool dictBool(const Dict& dict, const std::string& key, bool& out);
bool dictDouble(const Dict& dict, const std::string& key, double& out);
bool dictInt64(const Dict& dict, const std::string& key, std::int64_t& out);
bool dictUInt32(const Dict& dict, const std::string& key, std::uint32_t& out);
bool dictString(const Dict& dict, const std::string& key, std::string& out);

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/upowerdict.h"

#include <cerrno>
#include <limits>
#include <systemd/sd-bus.h>

namespace platform {

namespace {

// Reads a basic value of type T and stores it widened to W.
template <typename T, typename W = T> int readBasic(sd_bus_message* message, char type, DictValue& value) {
    T v{};
    const int r = sd_bus_message_read_basic(message, type, &v);
    if (r >= 0)
        value = static_cast<W>(v);
    return r;
}

const DictValue* find(const Dict& dict, const std::string& key) {
    const auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

} // namespace

int readVariant(sd_bus_message* message, DictValue& value) {
    const char* contents = nullptr;
    int r = sd_bus_message_peek_type(message, nullptr, &contents);
    if (r <= 0)
        return r < 0 ? r : -EBADMSG;
    r = sd_bus_message_enter_container(message, SD_BUS_TYPE_VARIANT, contents);
    if (r < 0)
        return r;
    value = DictOther{};
    const char type = contents[1] == '\0' ? contents[0] : '\0';
    switch (type) {
    case SD_BUS_TYPE_BOOLEAN: {
        int b = 0;
        r = sd_bus_message_read_basic(message, type, &b);
        if (r >= 0)
            value = b != 0;
        break;
    }
    case SD_BUS_TYPE_INT16:
        r = readBasic<std::int16_t, std::int64_t>(message, type, value);
        break;
    case SD_BUS_TYPE_INT32:
        r = readBasic<std::int32_t, std::int64_t>(message, type, value);
        break;
    case SD_BUS_TYPE_INT64:
        r = readBasic<std::int64_t>(message, type, value);
        break;
    case SD_BUS_TYPE_BYTE:
        r = readBasic<std::uint8_t, std::uint64_t>(message, type, value);
        break;
    case SD_BUS_TYPE_UINT16:
        r = readBasic<std::uint16_t, std::uint64_t>(message, type, value);
        break;
    case SD_BUS_TYPE_UINT32:
        r = readBasic<std::uint32_t, std::uint64_t>(message, type, value);
        break;
    case SD_BUS_TYPE_UINT64:
        r = readBasic<std::uint64_t>(message, type, value);
        break;
    case SD_BUS_TYPE_DOUBLE:
        r = readBasic<double>(message, type, value);
        break;
    case SD_BUS_TYPE_STRING:
    case SD_BUS_TYPE_OBJECT_PATH: {
        const char* s = nullptr;
        r = sd_bus_message_read_basic(message, type, &s);
        if (r >= 0)
            value = std::string(s ? s : "");
        break;
    }
    default:
        r = sd_bus_message_skip(message, contents);
    }
    if (r < 0)
        return r;
    return sd_bus_message_exit_container(message);
}

int readDict(sd_bus_message* message, Dict& dict) {
    int r = sd_bus_message_enter_container(message, SD_BUS_TYPE_ARRAY, "{sv}");
    if (r < 0)
        return r;
    while ((r = sd_bus_message_enter_container(message, SD_BUS_TYPE_DICT_ENTRY, "sv")) > 0) {
        const char* key = nullptr;
        r = sd_bus_message_read_basic(message, SD_BUS_TYPE_STRING, &key);
        if (r < 0)
            return r;
        DictValue value;
        r = readVariant(message, value);
        if (r < 0)
            return r;
        dict[key] = std::move(value);
        r = sd_bus_message_exit_container(message);
        if (r < 0)
            return r;
    }
    if (r < 0)
        return r;
    return sd_bus_message_exit_container(message);
}

bool dictBool(const Dict& dict, const std::string& key, bool& out) {
    const DictValue* v = find(dict, key);
    if (!v || !std::holds_alternative<bool>(*v))
        return false;
    out = std::get<bool>(*v);
    return true;
}

bool dictDouble(const Dict& dict, const std::string& key, double& out) {
    const DictValue* v = find(dict, key);
    if (!v || !std::holds_alternative<double>(*v))
        return false;
    out = std::get<double>(*v);
    return true;
}

bool dictInt64(const Dict& dict, const std::string& key, std::int64_t& out) {
    const DictValue* v = find(dict, key);
    if (!v)
        return false;
    if (std::holds_alternative<std::int64_t>(*v)) {
        out = std::get<std::int64_t>(*v);
        return true;
    }
    if (std::holds_alternative<std::uint64_t>(*v) &&
        std::get<std::uint64_t>(*v) <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        out = static_cast<std::int64_t>(std::get<std::uint64_t>(*v));
        return true;
    }
    return false;
}

bool dictUInt32(const Dict& dict, const std::string& key, std::uint32_t& out) {
    std::int64_t v = 0;
    if (!dictInt64(dict, key, v) || v < 0 || v > std::numeric_limits<std::uint32_t>::max())
        return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

bool dictString(const Dict& dict, const std::string& key, std::string& out) {
    const DictValue* v = find(dict, key);
    if (!v || !std::holds_alternative<std::string>(*v))
        return false;
    out = std::get<std::string>(*v);
    return true;
}

} // namespace platform

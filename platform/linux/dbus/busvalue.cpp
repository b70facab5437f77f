// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/busvaluemessage.h"

#include <systemd/sd-bus.h>

#include <cstring>

namespace platform {

BusValue BusValue::ofBool(bool value) {
    BusValue v;
    v.signature = "b";
    v.boolean = value;
    return v;
}

BusValue BusValue::ofInt32(std::int32_t value) {
    BusValue v;
    v.signature = "i";
    v.integer = value;
    return v;
}

BusValue BusValue::ofUInt32(std::uint32_t value) {
    BusValue v;
    v.signature = "u";
    v.unsigned_ = value;
    v.integer = value;
    return v;
}

BusValue BusValue::ofInt64(std::int64_t value) {
    BusValue v;
    v.signature = "x";
    v.integer = value;
    return v;
}

BusValue BusValue::ofDouble(double value) {
    BusValue v;
    v.signature = "d";
    v.number = value;
    return v;
}

BusValue BusValue::ofString(std::string value) {
    BusValue v;
    v.signature = "s";
    v.text = std::move(value);
    return v;
}

BusValue BusValue::ofStrings(std::vector<std::string> values) {
    BusValue v;
    v.signature = "as";
    v.texts = std::move(values);
    return v;
}

BusValue BusValue::ofDict(std::vector<std::pair<std::string, BusValue>> entries) {
    BusValue v;
    v.signature = "a{sv}";
    v.entries = std::move(entries);
    return v;
}

std::vector<std::string> completeTypes(const std::string& signature) {
    std::vector<std::string> types;
    std::size_t at = 0;
    while (at < signature.size()) {
        std::size_t end = at;
        // Arrays' element types follow their 'a's; a struct or dict entry
        // runs to its matching bracket.
        while (end < signature.size() && signature[end] == 'a')
            ++end;
        if (end < signature.size() && (signature[end] == '(' || signature[end] == '{')) {
            int depth = 0;
            do {
                if (signature[end] == '(' || signature[end] == '{')
                    ++depth;
                else if (signature[end] == ')' || signature[end] == '}')
                    --depth;
                ++end;
            } while (end < signature.size() && depth > 0);
        } else if (end < signature.size()) {
            ++end;
        }
        types.push_back(signature.substr(at, end - at));
        at = end;
    }
    return types;
}

int appendBusValue(sd_bus_message* message, const BusValue& value) {
    const std::string& s = value.signature;
    if (s == "b") {
        const int b = value.boolean;
        return sd_bus_message_append_basic(message, 'b', &b);
    }
    if (s == "i") {
        const std::int32_t i = std::int32_t(value.integer);
        return sd_bus_message_append_basic(message, 'i', &i);
    }
    if (s == "u") {
        const std::uint32_t u = std::uint32_t(value.unsigned_);
        return sd_bus_message_append_basic(message, 'u', &u);
    }
    if (s == "x") {
        const std::int64_t x = value.integer;
        return sd_bus_message_append_basic(message, 'x', &x);
    }
    if (s == "t") {
        const std::uint64_t t = value.unsigned_;
        return sd_bus_message_append_basic(message, 't', &t);
    }
    if (s == "d")
        return sd_bus_message_append_basic(message, 'd', &value.number);
    if (s == "s")
        return sd_bus_message_append_basic(message, 's', value.text.c_str());
    if (s == "as") {
        int r = sd_bus_message_open_container(message, 'a', "s");
        for (const std::string& text : value.texts)
            if (r >= 0)
                r = sd_bus_message_append_basic(message, 's', text.c_str());
        return r < 0 ? r : sd_bus_message_close_container(message);
    }
    if (s == "a{sv}") {
        int r = sd_bus_message_open_container(message, 'a', "{sv}");
        for (const auto& [key, entry] : value.entries) {
            if (r >= 0)
                r = sd_bus_message_open_container(message, 'e', "sv");
            if (r >= 0)
                r = sd_bus_message_append_basic(message, 's', key.c_str());
            if (r >= 0)
                r = sd_bus_message_open_container(message, 'v', entry.signature.c_str());
            if (r >= 0)
                r = appendBusValue(message, entry);
            if (r >= 0)
                r = sd_bus_message_close_container(message);
            if (r >= 0)
                r = sd_bus_message_close_container(message);
        }
        return r < 0 ? r : sd_bus_message_close_container(message);
    }
    return -EINVAL;
}

int readBusValue(sd_bus_message* message, const std::string& type, BusValue& value) {
    value = {};
    value.signature = type;
    int r = 0;
    if (type == "b") {
        int b = 0;
        r = sd_bus_message_read_basic(message, 'b', &b);
        value.boolean = b;
    } else if (type == "i") {
        std::int32_t i = 0;
        r = sd_bus_message_read_basic(message, 'i', &i);
        value.integer = i;
    } else if (type == "u") {
        std::uint32_t u = 0;
        r = sd_bus_message_read_basic(message, 'u', &u);
        value.unsigned_ = u;
        value.integer = u;
    } else if (type == "x") {
        std::int64_t x = 0;
        r = sd_bus_message_read_basic(message, 'x', &x);
        value.integer = x;
    } else if (type == "t") {
        std::uint64_t t = 0;
        r = sd_bus_message_read_basic(message, 't', &t);
        value.unsigned_ = t;
        value.integer = t > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(t);
    } else if (type == "d") {
        r = sd_bus_message_read_basic(message, 'd', &value.number);
    } else if (type == "s" || type == "o" || type == "g") {
        const char* text = nullptr;
        r = sd_bus_message_read_basic(message, type[0], &text);
        if (r > 0 && text)
            value.text = text;
        value.signature = "s";
    } else if (type == "as") {
        r = sd_bus_message_enter_container(message, 'a', "s");
        while (r > 0) {
            const char* text = nullptr;
            r = sd_bus_message_read_basic(message, 's', &text);
            if (r > 0)
                value.texts.emplace_back(text ? text : "");
        }
        if (r >= 0)
            r = sd_bus_message_exit_container(message);
    } else if (type == "a{sv}") {
        r = sd_bus_message_enter_container(message, 'a', "{sv}");
        while (r > 0) {
            r = sd_bus_message_enter_container(message, 'e', "sv");
            if (r <= 0)
                break;
            const char* key = nullptr;
            r = sd_bus_message_read_basic(message, 's', &key);
            const char* contents = nullptr;
            if (r > 0)
                r = sd_bus_message_peek_type(message, nullptr, &contents);
            if (r > 0)
                r = sd_bus_message_enter_container(message, 'v', contents);
            BusValue entry;
            if (r > 0)
                r = readBusValue(message, contents, entry);
            if (r >= 0)
                r = sd_bus_message_exit_container(message);
            if (r >= 0)
                r = sd_bus_message_exit_container(message);
            if (r >= 0) {
                value.entries.emplace_back(key ? key : "", std::move(entry));
                r = 1;
            }
        }
        if (r >= 0)
            r = sd_bus_message_exit_container(message);
    } else {
        value.readable = false;
        r = sd_bus_message_skip(message, type.c_str());
    }
    return r < 0 ? r : 1;
}

int readBusValues(sd_bus_message* message, const std::string& signature, std::vector<BusValue>& values) {
    values.clear();
    for (const std::string& type : completeTypes(signature)) {
        BusValue value;
        if (const int r = readBusValue(message, type, value); r < 0)
            return r;
        values.push_back(std::move(value));
    }
    return 1;
}

} // namespace platform

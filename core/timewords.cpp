// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/timewords.h"

#include <ctime>

namespace {

// Digits only, at most `most` of them; none for an empty or longer run.
std::optional<std::int64_t> number(std::string_view digits, std::size_t most) {
    if (digits.empty() || digits.size() > most)
        return std::nullopt;
    std::int64_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

bool sameReading(const std::tm& a, const LocalMoment& b) {
    return a.tm_year + 1900 == b.year && a.tm_mon + 1 == b.month && a.tm_mday == b.day && a.tm_hour == b.hour &&
           a.tm_min == b.minute && a.tm_sec == b.second;
}

} // namespace

std::optional<std::int64_t> parseDurationSeconds(std::string_view text) {
    struct Unit {
        char letter;
        std::int64_t seconds;
    };
    static constexpr Unit units[] = {{'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}};
    constexpr std::int64_t most = 100LL * 366 * 86400;
    std::int64_t total = 0;
    std::size_t next = 0; // the first unit still allowed
    std::size_t at = 0;
    if (text.empty())
        return std::nullopt;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        const std::optional<std::int64_t> amount = number(text.substr(at, end - at), 10);
        if (!amount || end == text.size())
            return std::nullopt;
        std::size_t unit = next;
        while (unit < std::size(units) && units[unit].letter != text[end])
            ++unit;
        if (unit == std::size(units))
            return std::nullopt;
        total += *amount * units[unit].seconds;
        if (total > most)
            return std::nullopt;
        next = unit + 1;
        at = end + 1;
    }
    if (total <= 0)
        return std::nullopt;
    return total;
}

std::optional<LocalMoment> parseLocalMoment(std::string_view text) {
    // YYYY-MM-DD HH:MM[:SS]
    if (text.size() != 16 && text.size() != 19)
        return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        (text.size() == 19 && text[16] != ':'))
        return std::nullopt;
    const auto year = number(text.substr(0, 4), 4), month = number(text.substr(5, 2), 2),
               day = number(text.substr(8, 2), 2), hour = number(text.substr(11, 2), 2),
               minute = number(text.substr(14, 2), 2);
    const auto second = text.size() == 19 ? number(text.substr(17, 2), 2) : std::optional<std::int64_t>(0);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    LocalMoment m{int(*year), int(*month), int(*day), int(*hour), int(*minute), int(*second)};
    if (m.year < 1970 || m.month < 1 || m.month > 12 || m.day < 1 || m.day > daysInMonth(m.year, m.month) ||
        m.hour > 23 || m.minute > 59 || m.second > 59)
        return std::nullopt;
    return m;
}

std::optional<std::int64_t> localMomentSeconds(const LocalMoment& moment) {
    // Asked once as standard time and once as summer time: a reading the
    // clock shows comes back from one of them unchanged, the earlier instant
    // of the two when both do.
    std::optional<std::int64_t> found;
    for (const int dst : {1, 0}) {
        std::tm fields{};
        fields.tm_year = moment.year - 1900;
        fields.tm_mon = moment.month - 1;
        fields.tm_mday = moment.day;
        fields.tm_hour = moment.hour;
        fields.tm_min = moment.minute;
        fields.tm_sec = moment.second;
        fields.tm_isdst = dst;
        const std::time_t t = std::mktime(&fields);
        if (t == std::time_t(-1) && !sameReading(fields, moment))
            continue;
        std::tm back{};
        if (!localtime_r(&t, &back) || !sameReading(back, moment))
            continue;
        if (!found || std::int64_t(t) < *found)
            found = std::int64_t(t);
    }
    return found;
}

LocalMoment localMomentAt(std::int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm fields{};
    localtime_r(&t, &fields);
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec};
}

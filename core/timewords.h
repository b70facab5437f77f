// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The time words of the command line ("90m", "2027-01-04 18:30"), read
// without Qt so that the command line's path stays free of it.

#include <cstdint>
#include <optional>
#include <string_view>

// A duration: whole numbers each followed by its unit, days "d", hours "h",
// minutes "m", seconds "s", each unit at most once and in that order
// ("90m", "1h30m", "45s", "2d12h"); more than zero seconds in all, at most
// 100 years. None for anything else.
std::optional<std::int64_t> parseDurationSeconds(std::string_view text);

// A local wall-clock date and time as "YYYY-MM-DD HH:MM" or
// "YYYY-MM-DD HH:MM:SS" (years 1970 to 9999, a real day of the calendar).
struct LocalMoment {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
std::optional<LocalMoment> parseLocalMoment(std::string_view text);

// The seconds since the epoch at which the local clock (TZ) reads `moment`;
// none when the clock skips it (the hour clocks are put forward). Of an hour
// the clock reads twice, the first.
std::optional<std::int64_t> localMomentSeconds(const LocalMoment& moment);
// The local clock's reading at `seconds` since the epoch.
LocalMoment localMomentAt(std::int64_t seconds);

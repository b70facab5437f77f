// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/schedulecommand.h"

#include "app/busapi.h"
#include "app/verbs.h"
#include "core/timewords.h"
#include "platform/busservice.h"
#include "power/launcher.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

using platform::BusValue;

ParsedSchedule failed(std::string error) {
    return {std::nullopt, std::move(error)};
}

std::optional<std::uint32_t> seconds(const std::string& text) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long long n = std::stoull(text);
    if (n > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return std::uint32_t(n);
}

// "--at VALUE" or "--at=VALUE": the value, moving `i` past it.
std::optional<std::string> optionValue(const std::vector<std::string>& words, std::size_t& i, const char* name) {
    const std::string& word = words[i];
    const std::string prefix = std::string(name) + "=";
    if (word.rfind(prefix, 0) == 0)
        return word.substr(prefix.size());
    if (word != name || i + 1 >= words.size())
        return std::nullopt;
    return words[++i];
}

bool isOption(const std::string& word, const char* name) {
    return word == name || word.rfind(std::string(name) + "=", 0) == 0;
}

// One word of the command line after "--" as the launcher reads it back:
// quoted where it would be split, and an empty word as "" (left bare it
// would be no word at all).
std::string commandWord(const std::string& word) {
    return word.empty() ? std::string("\"\"") : programCommandLine(word);
}

std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

} // namespace

bool isTaskCommand(std::string_view word) {
    return word == "schedule" || word == "cancel" || word == "status";
}

namespace {

// A whole number from 1 to `most`; none for anything else.
std::optional<std::uint32_t> positive(const std::string& text, std::uint32_t most) {
    const std::optional<std::uint32_t> n = seconds(text);
    if (!n || *n < 1 || *n > most)
        return std::nullopt;
    return n;
}

// One of the --when-... options that wait for an event and its value, into
// `arguments`; what is wrong, or empty.
std::string readWhen(const std::vector<std::string>& words, std::size_t& i, ScheduleArguments& arguments) {
    const std::string name = words[i].substr(0, words[i].find('='));
    const std::optional<std::string> value = optionValue(words, i, name.c_str());
    const auto duration = [](const std::string& text) -> std::optional<std::uint32_t> {
        const std::optional<std::int64_t> s = parseDurationSeconds(text);
        if (!s || *s > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return std::uint32_t(*s);
    };
    if (name == "--when-inactive") {
        const std::optional<std::uint32_t> s = value ? duration(*value) : std::nullopt;
        if (!s)
            return "--when-inactive takes a time of more than zero: 30m, 1h30m, 45s";
        arguments.wait = "inactive";
        arguments.inactive = *s;
        return {};
    }
    if (name == "--when-process-ends") {
        if (!value || value->empty())
            return "--when-process-ends takes the pid or the name of a process of yours";
        arguments.wait = "process";
        arguments.process = *value;
        return {};
    }
    if (name == "--when-battery-below") {
        std::string percent = value.value_or("");
        if (!percent.empty() && percent.back() == '%')
            percent.pop_back();
        const std::optional<std::uint32_t> n = positive(percent, 99);
        if (!n)
            return "--when-battery-below takes a percent from 1 to 99";
        arguments.wait = "battery";
        arguments.battery = *n;
        return {};
    }
    if (name == "--when-network-quiet") {
        const std::string text = value.value_or("");
        const std::size_t slash = text.find('/');
        const std::optional<std::uint32_t> rate =
            positive(text.substr(0, slash), std::uint32_t(std::numeric_limits<std::int32_t>::max()));
        const std::optional<std::uint32_t> time =
            slash == std::string::npos ? std::optional<std::uint32_t>(300) : duration(text.substr(slash + 1));
        if (!rate || !time)
            return "--when-network-quiet takes KiB/s of more than zero and a time of more than zero after a slash "
                   "(10, 10/5m)";
        arguments.wait = "network";
        arguments.kibps = *rate;
        arguments.quiet = *time;
        return {};
    }
    return "unknown option \"" + words[i] + "\"";
}

} // namespace

ParsedSchedule parseScheduleArguments(const std::vector<std::string>& words, std::int64_t now) {
    ScheduleArguments arguments;
    std::optional<std::string> at, in;
    std::optional<std::uint32_t> warning;
    bool whenIdle = false;
    std::vector<std::string> command;
    bool commandLine = false; // the words after "--"
    std::size_t i = 0;
    for (; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") {
            commandLine = true;
            ++i;
            break;
        }
        if (isOption(word, "--at") || isOption(word, "--in")) {
            const bool isAt = isOption(word, "--at");
            const std::optional<std::string> value = optionValue(words, i, isAt ? "--at" : "--in");
            if (!value)
                return failed(word + " needs a value");
            if (at || in)
                return failed("give one moment: --at or --in, once");
            (isAt ? at : in) = value;
            continue;
        }
        if (isOption(word, "--warn")) {
            const std::optional<std::string> value = optionValue(words, i, "--warn");
            if (!value)
                return failed("--warn needs a number of seconds");
            warning = seconds(*value);
            if (!warning)
                return failed("--warn takes whole seconds from 0 to 2147483647, not \"" + *value + "\"");
            continue;
        }
        if (word == "--when-idle") {
            if (!arguments.wait.empty() || whenIdle)
                return failed("give one --when-... option");
            whenIdle = true;
            continue;
        }
        if (word.rfind("--when-", 0) == 0 && word != "--when-idle") {
            if (!arguments.wait.empty() || whenIdle)
                return failed("give one --when-... option");
            if (const std::string problem = readWhen(words, i, arguments); !problem.empty())
                return failed(problem);
            continue;
        }
        if (word.size() > 1 && word[0] == '-')
            return failed("unknown option \"" + word + "\"");
        break;
    }
    for (; i < words.size(); ++i)
        command.push_back(words[i]);

    arguments.warning = warning.value_or(0);
    arguments.whenIdle = whenIdle;
    if (command.empty())
        return failed(commandLine ? "no command line after \"--\""
                                  : "say what to run: a verb, or -- and a command line");
    if (commandLine) {
        for (const std::string& word : command) {
            if (!arguments.command.empty())
                arguments.command += ' ';
            arguments.command += commandWord(word);
        }
    } else {
        const Verb* verb = findVerb(command.front());
        if (!verb)
            return failed("\"" + command.front() +
                          "\" is no verb (zol --help lists them; a command line goes after --)");
        if (verb->command && command.size() > 1)
            return failed("the verb \"" + command.front() + "\" takes no further words");
        // As the timer dialog's list has it: "zol <verb>", the message's
        // words after "showmessage" as they are.
        arguments.command = std::string("zol ") + verb->name;
        for (std::size_t w = 1; w < command.size(); ++w)
            arguments.command += ' ' + commandWord(command[w]);
    }

    if (!at && !in)
        return failed("say when: --at \"YYYY-MM-DD HH:MM[:SS]\" or --in DURATION (90m, 1h30m, 45s)");
    if (in) {
        const std::optional<std::int64_t> duration = parseDurationSeconds(*in);
        if (!duration)
            return failed("\"" + *in + "\" is no duration: whole numbers with d, h, m or s, such as 90m, 1h30m or 45s");
        arguments.moment = now + *duration;
    } else {
        const std::optional<LocalMoment> moment = parseLocalMoment(*at);
        if (!moment)
            return failed("\"" + *at +
                          "\" is no date and time: write it as \"YYYY-MM-DD HH:MM\" or \"YYYY-MM-DD HH:MM:SS\"");
        const std::optional<std::int64_t> secs = localMomentSeconds(*moment);
        if (!secs)
            return failed("the local clock skips " + *at + " (it is put forward then)");
        if (*secs <= now)
            return failed(*at + " is in the past");
        arguments.moment = *secs;
    }
    return {arguments, {}};
}

std::string statusLine(const std::string& state, std::int64_t moment, const std::string& command) {
    if (state == "none" || state.empty())
        return "none";
    const LocalMoment m = localMomentAt(moment);
    std::string line = state + ' ' + std::to_string(m.year) + '-' + twoDigits(m.month) + '-' + twoDigits(m.day) + ' ' +
                       twoDigits(m.hour) + ':' + twoDigits(m.minute) + ':' + twoDigits(m.second) + ' ';
    for (const char c : command) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    return line;
}

namespace {

// The task property of the running program, or its exit code when there
// is none to ask.
struct TaskReading {
    std::string state, command;
    std::int64_t moment = 0;
};

// What the bus said, on standard error; the exit code for it.
int told(platform::DBusConnection& bus, platform::CallResult result, const platform::BusCallError& error) {
    if (result == platform::CallResult::Absent && !platform::nextBusWait(bus).connected) {
        // The tray program may well run: without the bus it can't be asked.
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        std::fprintf(stderr,
                     "zol: no session bus can be reached (DBUS_SESSION_BUS_ADDRESS %s%s%s), so Quellwatt "
                     "can't be asked\n",
                     address ? "is \"" : "is not set", address ? address : "", address ? "\"" : "");
        return kExitNoProgram;
    }
    if (result == platform::CallResult::Absent) {
        std::fprintf(stderr, "zol: Quellwatt is not running: nothing answers as %s on the session bus\n", kBusName);
        return kExitNoProgram;
    }
    const bool ours = error.name.rfind(kBusErrorPrefix, 0) == 0;
    std::fprintf(stderr, "zol: %s\n", error.message.empty() ? error.name.c_str() : error.message.c_str());
    return ours ? kExitBadInput : kExitNoProgram;
}

int readTask(platform::DBusConnection& bus, TaskReading& task) {
    BusValue value;
    platform::BusCallError error;
    const platform::CallResult result =
        platform::getBusProperty(bus, kBusName, kBusPath, kBusInterface, "Task", value, error);
    if (result != platform::CallResult::Ok)
        return told(bus, result, error);
    for (const auto& [key, entry] : value.entries) {
        if (key == "state")
            task.state = entry.text;
        else if (key == "command")
            task.command = entry.text;
        else if (key == "moment")
            task.moment = entry.integer;
    }
    return 0;
}

// The bus's options of the arguments.
std::vector<std::pair<std::string, BusValue>> scheduleOptions(const ScheduleArguments& a) {
    std::vector<std::pair<std::string, BusValue>> options{
        {"warning", BusValue::ofUInt32(a.warning)}, {"wait", BusValue::ofString(a.whenIdle ? "cpuidle" : a.wait)}};
    if (a.wait == "inactive")
        options.push_back({"inactive", BusValue::ofUInt32(a.inactive)});
    else if (a.wait == "process")
        options.push_back({"process", BusValue::ofString(a.process)});
    else if (a.wait == "battery")
        options.push_back({"battery", BusValue::ofUInt32(a.battery)});
    else if (a.wait == "network") {
        options.push_back({"kibps", BusValue::ofUInt32(a.kibps)});
        options.push_back({"quiet", BusValue::ofUInt32(a.quiet)});
    }
    return options;
}

int schedule(platform::DBusConnection& bus, const ScheduleArguments& a) {
    std::vector<BusValue> values;
    platform::BusCallError error;
    const platform::CallResult result = platform::callBusMethod(
        bus, kBusName, kBusPath, kBusInterface, "Schedule",
        {BusValue::ofString(a.command), BusValue::ofInt64(a.moment), BusValue::ofDict(scheduleOptions(a))}, values,
        error);
    if (result != platform::CallResult::Ok)
        return told(bus, result, error);
    std::printf("%s\n", statusLine("armed", a.moment, a.command).c_str());
    return 0;
}

int status(platform::DBusConnection& bus) {
    TaskReading task;
    if (const int code = readTask(bus, task))
        return code;
    std::printf("%s\n", statusLine(task.state, task.moment, task.command).c_str());
    return task.state == "none" ? kExitNoTask : 0;
}

int cancel(platform::DBusConnection& bus) {
    TaskReading task;
    if (const int code = readTask(bus, task))
        return code;
    if (task.state == "none") {
        std::fprintf(stderr, "zol: no task is armed\n");
        return kExitNoTask;
    }
    // Its confirmation window is open: the task has already ended and runs
    // only if the window is answered with OK, as "Stop Timer" can't reach it.
    if (task.state == "confirming") {
        std::fprintf(stderr, "zol: no task is armed; the confirmation window of \"%s\" is open and decides\n",
                     task.command.c_str());
        return kExitNoTask;
    }
    std::vector<BusValue> values;
    platform::BusCallError error;
    const platform::CallResult result =
        platform::callBusMethod(bus, kBusName, kBusPath, kBusInterface, "Cancel", {}, values, error);
    return result == platform::CallResult::Ok ? 0 : told(bus, result, error);
}

} // namespace

int runTaskCommand(int argc, const char* const* argv) {
    const std::string_view word = argv[1];
    std::vector<std::string> words(argv + 2, argv + argc);
    if (word != "schedule" && !words.empty()) {
        std::fprintf(stderr, "zol %s: takes no further words\n", argv[1]);
        return kExitBadInput;
    }
    // Bad input is told before the bus is looked for.
    ParsedSchedule parsed;
    if (word == "schedule") {
        parsed = parseScheduleArguments(words, std::int64_t(std::time(nullptr)));
        if (!parsed.arguments) {
            std::fprintf(stderr, "zol schedule: %s\n", parsed.error.c_str());
            return kExitBadInput;
        }
    }
    const platform::DBusConnectionHandle session = platform::openSessionBus();
    if (word == "schedule")
        return schedule(*session, *parsed.arguments);
    if (word == "cancel")
        return cancel(*session);
    return status(*session);
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "control/scheduleoptions.h"

#include "core/scheduledtask.h"
#include "scheduler/tasktrigger.h"

#include <cmath>
#include <limits>

namespace {

using Reader = ScheduleOutcome (*)(const QVariant& value, ScheduleOptions& options);

ScheduleOutcome failure(ScheduleError error, const QString& message) {
    return {error, message};
}

// An integral number whatever its type; none for text, Booleans and numbers
// with a fraction.
std::optional<qint64> integral(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            return std::numeric_limits<qint64>::max();
        return qint64(n);
    }
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9e15)
            return qint64(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

ScheduleOutcome readWarning(const QVariant& value, ScheduleOptions& options) {
    const std::optional<qint64> seconds = integral(value);
    if (!seconds)
        return failure(ScheduleError::BadType,
                       QStringLiteral("the option \"warning\" takes a whole number of seconds"));
    if (*seconds < 0 || *seconds > std::numeric_limits<int>::max())
        return failure(
            ScheduleError::BadValue,
            QStringLiteral("the option \"warning\" takes 0 to %1 seconds").arg(std::numeric_limits<int>::max()));
    options.warning = int(*seconds);
    return {};
}

ScheduleOutcome readWait(const QVariant& value, ScheduleOptions& options) {
    if (value.typeId() != QMetaType::QString)
        return failure(ScheduleError::BadType, QStringLiteral("the option \"wait\" takes a text"));
    const QString wait = value.toString();
    if (!wait.isEmpty() && (!triggerFromWord(wait) || wait == QLatin1String("none")))
        return failure(ScheduleError::BadValue,
                       QStringLiteral("the option \"wait\" takes \"\", \"cpuidle\", \"inactive\", \"process\", "
                                      "\"battery\" or \"network\", not \"%1\"")
                           .arg(wait));
    options.wait = wait;
    return {};
}

// A whole number from `least` to `most`, for the option `name`.
ScheduleOutcome readNumber(const QVariant& value, const char* name, qint64 least, qint64 most, const char* unit,
                           int& into) {
    const std::optional<qint64> n = integral(value);
    if (!n)
        return failure(ScheduleError::BadType, QStringLiteral("the option \"%1\" takes a whole number of %2")
                                                   .arg(QLatin1String(name), QLatin1String(unit)));
    if (*n < least || *n > most)
        return failure(ScheduleError::BadValue, QStringLiteral("the option \"%1\" takes %2 to %3 %4")
                                                    .arg(QLatin1String(name))
                                                    .arg(least)
                                                    .arg(most)
                                                    .arg(QLatin1String(unit)));
    into = int(*n);
    return {};
}

constexpr qint64 kMostSeconds = std::numeric_limits<int>::max();

ScheduleOutcome readInactive(const QVariant& value, ScheduleOptions& options) {
    return readNumber(value, "inactive", 1, kMostSeconds, "seconds", options.inactive);
}

ScheduleOutcome readProcess(const QVariant& value, ScheduleOptions& options) {
    if (value.typeId() != QMetaType::QString)
        return failure(ScheduleError::BadType, QStringLiteral("the option \"process\" takes a text: a pid or a name"));
    options.process = value.toString();
    return {};
}

ScheduleOutcome readBattery(const QVariant& value, ScheduleOptions& options) {
    return readNumber(value, "battery", 1, 99, "per cent", options.battery);
}

ScheduleOutcome readKibps(const QVariant& value, ScheduleOptions& options) {
    return readNumber(value, "kibps", 1, kMostSeconds, "KiB/s", options.kibps);
}

ScheduleOutcome readQuiet(const QVariant& value, ScheduleOptions& options) {
    return readNumber(value, "quiet", 1, kMostSeconds, "seconds", options.quiet);
}

ScheduleOutcome readExecDelayed(const QVariant& value, ScheduleOptions& options) {
    if (value.typeId() != QMetaType::Bool)
        return failure(ScheduleError::BadType, QStringLiteral("the option \"execdelayed\" takes true or false"));
    options.execDelayed = value.toBool();
    return {};
}

struct OptionRow {
    const char* name;
    Reader read;
};

constexpr OptionRow kOptions[] = {
    {"warning", readWarning},   {"wait", readWait},       {"execdelayed", readExecDelayed},
    {"inactive", readInactive}, {"process", readProcess}, {"battery", readBattery},
    {"kibps", readKibps},       {"quiet", readQuiet},
};

} // namespace

const char* scheduleErrorName(ScheduleError error) {
    switch (error) {
    case ScheduleError::None:
        return "";
    case ScheduleError::EmptyCommand:
        return "EmptyCommand";
    case ScheduleError::PastMoment:
        return "PastMoment";
    case ScheduleError::BadMoment:
        return "InvalidMoment";
    case ScheduleError::UnknownOption:
        return "UnknownOption";
    case ScheduleError::BadType:
        return "InvalidOptionType";
    case ScheduleError::BadValue:
        return "InvalidOptionValue";
    }
    return "";
}

ScheduleOutcome readScheduleOptions(const QVariantMap& values, ScheduleOptions& options) {
    ScheduleOptions read = options;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const OptionRow* row = nullptr;
        for (const OptionRow& candidate : kOptions)
            if (it.key() == QLatin1String(candidate.name))
                row = &candidate;
        if (!row)
            return failure(ScheduleError::UnknownOption, QStringLiteral("there is no option \"%1\"").arg(it.key()));
        if (ScheduleOutcome outcome = row->read(it.value(), read); !outcome.ok())
            return outcome;
    }
    options = read;
    return {};
}

void applyScheduleOptions(const ScheduleOptions& options, ScheduledTask& task) {
    task.warningtime = options.warning;
    setTaskTrigger(task, triggerFromWord(options.wait).value_or(TaskTrigger::Nothing));
    task.execdelayed = options.execDelayed;
    task.waitaway = options.inactive;
    task.waitprocess = options.process;
    task.waitbattery = options.battery;
    task.waitkibps = options.kibps;
    task.waitquiet = options.quiet;
}

ScheduleOutcome settleScheduleWait(ScheduledTask& task) {
    const auto needs = [](const char* wait, const char* option) {
        return failure(
            ScheduleError::BadValue,
            QStringLiteral("the wait \"%1\" needs the option \"%2\"").arg(QLatin1String(wait), QLatin1String(option)));
    };
    switch (taskTrigger(task)) {
    case TaskTrigger::UserAway:
        if (task.waitaway <= 0)
            return needs("inactive", "inactive");
        break;
    case TaskTrigger::BatteryLow:
        if (task.waitbattery <= 0)
            return needs("battery", "battery");
        break;
    case TaskTrigger::NetworkQuiet:
        if (task.waitkibps <= 0)
            return needs("network", "kibps");
        break;
    case TaskTrigger::ProcessEnd: {
        if (task.waitprocess.trimmed().isEmpty())
            return needs("process", "process");
        const ProcessPick pick = pickProcess(task.waitprocess);
        if (!pick.problem.isEmpty())
            return failure(ScheduleError::BadValue, pick.problem);
        task.waitpid = pick.pid;
        task.waitprocess = pick.name;
        task.waitstart = pick.start;
        break;
    }
    default:
        break;
    }
    if (const QString problem = triggerProblem(task); !problem.isEmpty())
        return failure(ScheduleError::BadValue, problem);
    return {};
}

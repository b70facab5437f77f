// SPDX-License-Identifier: GPL-3.0-or-later

#include "control/scheduleoptions.h"

#include "core/scheduledtask.h"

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
    if (!wait.isEmpty() && wait != QLatin1String("cpuidle"))
        return failure(ScheduleError::BadValue,
                       QStringLiteral("the option \"wait\" takes \"\" or \"cpuidle\", not \"%1\"").arg(wait));
    options.wait = wait;
    return {};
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
    {"warning", readWarning},
    {"wait", readWait},
    {"execdelayed", readExecDelayed},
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
    task.waitidle = options.wait == QLatin1String("cpuidle");
    task.execdelayed = options.execDelayed;
}

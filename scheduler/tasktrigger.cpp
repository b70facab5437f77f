// SPDX-License-Identifier: GPL-3.0-or-later

#include "scheduler/tasktrigger.h"

#include "platform/processwatch.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <utility>

namespace {

// The texts' context for the translations.
struct TriggerTexts {
    Q_DECLARE_TR_FUNCTIONS(TriggerTexts)
};

constexpr std::array<std::pair<TaskTrigger, const char*>, 6> kWords = {{
    {TaskTrigger::Nothing, "none"},
    {TaskTrigger::CpuIdle, "cpuidle"},
    {TaskTrigger::UserAway, "inactive"},
    {TaskTrigger::ProcessEnd, "process"},
    {TaskTrigger::BatteryLow, "battery"},
    {TaskTrigger::NetworkQuiet, "network"},
}};

} // namespace

TaskTrigger taskTrigger(const ScheduledTask& task) {
    if (const auto named = triggerFromWord(task.waitfor))
        return *named;
    return task.waitidle ? TaskTrigger::CpuIdle : TaskTrigger::Nothing;
}

void setTaskTrigger(ScheduledTask& task, TaskTrigger trigger) {
    task.waitfor = triggerWord(trigger);
    task.waitidle = trigger == TaskTrigger::CpuIdle;
}

QString triggerWord(TaskTrigger trigger) {
    for (const auto& [each, word] : kWords)
        if (each == trigger)
            return QLatin1String(word);
    return {};
}

std::optional<TaskTrigger> triggerFromWord(const QString& word) {
    for (const auto& [each, name] : kWords)
        if (word == QLatin1String(name))
            return each;
    return std::nullopt;
}

QString durationText(int seconds) {
    if (seconds < 60)
        return TriggerTexts::tr("%1 s").arg(seconds);
    const int hours = seconds / 3600, minutes = seconds % 3600 / 60, rest = seconds % 60;
    QStringList parts;
    if (hours)
        parts << TriggerTexts::tr("%1 h").arg(hours);
    if (minutes)
        parts << TriggerTexts::tr("%1 min").arg(minutes);
    if (rest)
        parts << TriggerTexts::tr("%1 s").arg(rest);
    return parts.join(u' ');
}

QString awaitedText(const ScheduledTask& task) {
    switch (taskTrigger(task)) {
    case TaskTrigger::Nothing:
        return {};
    case TaskTrigger::CpuIdle:
        return TriggerTexts::tr("CPU idle state");
    case TaskTrigger::UserAway:
        return TriggerTexts::tr("the user to be away %1").arg(durationText(task.waitaway));
    case TaskTrigger::ProcessEnd:
        return TriggerTexts::tr("'%1' (pid %2) to end").arg(task.waitprocess).arg(task.waitpid);
    case TaskTrigger::BatteryLow:
        return TriggerTexts::tr("the battery to fall to %1 %").arg(task.waitbattery);
    case TaskTrigger::NetworkQuiet:
        return TriggerTexts::tr("the network to be quiet (below %1 KiB/s for %2)")
            .arg(task.waitkibps)
            .arg(durationText(task.waitquiet));
    }
    return {};
}

QString triggerProblem(const ScheduledTask& task) {
    switch (taskTrigger(task)) {
    case TaskTrigger::UserAway:
        if (task.waitaway <= 0)
            return TriggerTexts::tr("Please specify a time away of more than zero!");
        break;
    case TaskTrigger::ProcessEnd:
        if (task.waitpid <= 0)
            return TriggerTexts::tr("Please specify the process to wait for!");
        break;
    case TaskTrigger::BatteryLow:
        if (task.waitbattery < 1 || task.waitbattery > 99)
            return TriggerTexts::tr("Please specify a battery level from 1 to 99 %!");
        break;
    case TaskTrigger::NetworkQuiet:
        if (task.waitkibps <= 0)
            return TriggerTexts::tr("Please specify a network rate of more than zero KiB/s!");
        if (task.waitquiet <= 0)
            return TriggerTexts::tr("Please specify a quiet time of more than zero!");
        break;
    default:
        break;
    }
    return {};
}

ProcessPick pickProcess(const QString& text) {
    ProcessPick pick;
    const QString given = text.trimmed();
    if (given.isEmpty()) {
        pick.problem = TriggerTexts::tr("Please specify the process to wait for!");
        return pick;
    }
    // A pick from the list, "name (pid)": the number decides.
    static const QRegularExpression listed(QStringLiteral("^.* \\((\\d+)\\)$"));
    const QRegularExpressionMatch item = listed.match(given);
    bool number = false;
    const int pid = (item.hasMatch() ? item.captured(1) : given).toInt(&number);
    if (number) {
        const std::string start = platform::processStart(pid);
        if (pid <= 0 || start.empty()) {
            pick.problem = TriggerTexts::tr("There is no process %1.").arg(given);
            return pick;
        }
        pick.pid = pid;
        pick.start = QString::fromStdString(start);
        for (const platform::ProcessEntry& process : platform::userProcesses())
            if (process.pid == pid)
                pick.name = QString::fromStdString(process.name);
        if (pick.name.isEmpty())
            pick.name = given;
        return pick;
    }
    const std::vector<platform::ProcessEntry> named =
        platform::processesNamed(platform::userProcesses(), given.toStdString());
    if (named.empty()) {
        pick.problem = TriggerTexts::tr("No process of yours is called '%1'.").arg(given);
        return pick;
    }
    if (named.size() > 1) {
        QStringList pids;
        for (const platform::ProcessEntry& process : named)
            pids << QString::number(process.pid);
        pick.problem =
            TriggerTexts::tr("Several processes of yours are called '%1' (pid %2): please give the pid of the one to "
                             "wait for.")
                .arg(given, pids.join(QStringLiteral(", ")));
        return pick;
    }
    pick.pid = named.front().pid;
    pick.name = QString::fromStdString(named.front().name);
    pick.start = QString::fromStdString(named.front().start);
    return pick;
}

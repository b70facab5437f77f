// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/controlbus.h"

#include "app/busapi.h"
#include "control/programcontrol.h"
#include "platform/busservice.h"

#include <QVariantMap>

namespace {

using platform::BusObjectSpec;
using platform::BusReply;
using platform::BusValue;

std::string errorName(const char* name) {
    return std::string(kBusErrorPrefix) + name;
}

// An option's value as the options reader takes it; a kind it knows nothing
// of is an invalid value, which it refuses as the wrong type.
QVariant optionValue(const BusValue& value) {
    if (!value.readable)
        return {};
    const std::string& s = value.signature;
    if (s == "b")
        return value.boolean;
    if (s == "i")
        return int(value.integer);
    if (s == "u")
        return uint(value.unsigned_);
    if (s == "x")
        return qlonglong(value.integer);
    if (s == "t")
        return qulonglong(value.unsigned_);
    if (s == "d")
        return value.number;
    if (s == "s")
        return QString::fromStdString(value.text);
    return {};
}

BusValue taskValue(const TaskSnapshot& task) {
    return BusValue::ofDict({{"command", BusValue::ofString(task.command.toStdString())},
                             {"moment", BusValue::ofInt64(task.moment)},
                             {"state", BusValue::ofString(taskStateName(task.state))}});
}

BusValue batteryValue(const BatterySnapshot& battery) {
    return BusValue::ofDict({{"present", BusValue::ofBool(battery.present)},
                             {"percentage", BusValue::ofInt32(battery.percentage)},
                             {"state", BusValue::ofString(battery.state.toStdString())},
                             {"source", BusValue::ofString(battery.source.toStdString())},
                             {"seconds_left", BusValue::ofInt64(battery.secondsLeft)}});
}

std::vector<std::string> names(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& name : list)
        out.push_back(name.toStdString());
    return out;
}

} // namespace

ControlBus::ControlBus(ProgramControl& control, platform::DBusConnection* sessionBus, QObject* parent)
    : QObject(parent), m_control(control) {
    platform::BusObjectSpec spec;
    spec.name = kBusName;
    spec.path = kBusPath;
    spec.interface = kBusInterface;
    // Answered once the system has: a refusal is an error of its own.
    BusObjectSpec::Method run{"Run", "s", "", {}, {"verb"}, {}};
    run.runLater = [this](const std::vector<BusValue>& arguments, std::function<void(const BusReply&)> reply) {
        const std::string verb = arguments.at(0).text;
        m_control.runAndReport(QString::fromStdString(verb), [reply, verb](bool known, const QString& refusal) {
            if (!known)
                reply(
                    BusReply::error(errorName(kUnknownVerbError), "\"" + verb + "\" is no verb of the power commands"));
            else if (!refusal.isEmpty())
                reply(BusReply::error(errorName(kRefusedError), refusal.toStdString()));
            else
                reply({});
        });
    };
    spec.methods.push_back(std::move(run));
    spec.methods.push_back({"Schedule",
                            "sxa{sv}",
                            "",
                            [this](const std::vector<BusValue>& arguments) {
                                ScheduleRequest request;
                                request.command = QString::fromStdString(arguments.at(0).text);
                                request.moment = arguments.at(1).integer;
                                QVariantMap options;
                                for (const auto& [key, value] : arguments.at(2).entries)
                                    options.insert(QString::fromStdString(key), optionValue(value));
                                ScheduleOutcome outcome = readScheduleOptions(options, request.options);
                                if (outcome.ok())
                                    outcome = m_control.schedule(request);
                                if (!outcome.ok())
                                    return BusReply::error(errorName(scheduleErrorName(outcome.error)),
                                                           outcome.message.toStdString());
                                return BusReply{};
                            },
                            {"command", "moment", "options"},
                            {}});
    spec.methods.push_back({"Cancel",
                            "",
                            "",
                            [this](const std::vector<BusValue>&) {
                                m_control.cancel();
                                return BusReply{};
                            },
                            {},
                            {}});
    spec.properties.push_back({"Task", "a{sv}", [this] { return taskValue(m_control.task()); }});
    spec.properties.push_back({"Battery", "a{sv}", [this] { return batteryValue(m_control.battery()); }});
    spec.properties.push_back(
        {"ActivePlan", "s", [this] { return BusValue::ofString(m_control.activePlan().toStdString()); }});
    spec.properties.push_back({"Plans", "as", [this] { return BusValue::ofStrings(names(m_control.plans())); }});
    // -1 while the meter does not sample.
    spec.properties.push_back(
        {"CpuLoad", "d", [this] { return BusValue::ofDouble(m_control.cpuLoad().value_or(-1.0)); }});
    m_object = platform::serveBusObject(sessionBus, std::move(spec));
    if (!m_object)
        return;
    const auto tell = [this](const char* property) {
        return [this, property] { m_object->propertiesChanged({property}); };
    };
    connect(&m_control, &ProgramControl::taskChanged, this, tell("Task"));
    connect(&m_control, &ProgramControl::batteryChanged, this, tell("Battery"));
    connect(&m_control, &ProgramControl::activePlanChanged, this, tell("ActivePlan"));
    connect(&m_control, &ProgramControl::plansChanged, this, tell("Plans"));
    connect(&m_control, &ProgramControl::cpuLoadChanged, this, tell("CpuLoad"));
}

ControlBus::~ControlBus() = default;

bool ControlBus::ownsName() const {
    return m_object && m_object->ownsName();
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <memory>

class ProgramControl;
namespace platform {
class BusObject;
class DBusConnection;
} // namespace platform

// The program's control served on the session bus as org.quellwatt.Quellwatt
// (app/busapi.h): the methods Run, Schedule and Cancel, and the properties
// Task, Battery, ActivePlan, Plans and CpuLoad, each signalled with
// PropertiesChanged when the control says it changed.
class ControlBus : public QObject {
    Q_OBJECT
public:
    // Null bus: nothing is served. Both must outlive this object.
    ControlBus(ProgramControl& control, platform::DBusConnection* sessionBus, QObject* parent = nullptr);
    ~ControlBus() override;

    // Whether the program owns the name now.
    bool ownsName() const;

private:
    ProgramControl& m_control;
    std::unique_ptr<platform::BusObject> m_object;
};

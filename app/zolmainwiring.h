#pragma once

#include "app/params.h"
#include "app/settings.h"
#include "scheduler/clock.h"
#include "scheduler/launcherrunner.h"
#include "scheduler/timerwarningform.h"

#include <memory>

class BusNotifier;
class CpuMonitor;
class PowerActions;
class PowerDisplay;
class Scheduler;
class Tzolform;
namespace platform {
class DBusConnection;
class Notifications;
} // namespace platform

// The tray program's objects: the buses, the settings, the main window and
// the subsystems that live in it, wired to the window's start-up steps and
// menu items. This is the one place where a subsystem is plugged in.
class ZolMainWiring {
public:
    ZolMainWiring();
    ~ZolMainWiring();

    Tzolform& form() { return *m_form; }
    // The start-up sequence (the window stays hidden).
    void start();

private:
    void wirepowerdisplay();
    void wirescheduler();
    void wirecpumonitor();

    std::unique_ptr<platform::DBusConnection> m_system;
    std::unique_ptr<platform::DBusConnection> m_session;
    std::unique_ptr<BusNotifier> m_systempump;
    std::unique_ptr<BusNotifier> m_sessionpump;
    std::unique_ptr<PowerActions> m_actions;
    std::unique_ptr<platform::Notifications> m_notifications;

    Tparams m_params;
    Ttimerinfo m_timerinfo;
    SettingsStore m_store;
    SystemClock m_clock;
    LauncherRunner m_runner;
    WarningConfirmation m_confirmation;

    std::unique_ptr<Tzolform> m_form;
    std::unique_ptr<PowerDisplay> m_display;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<CpuMonitor> m_cpumonitor;
    std::unique_ptr<class FormErrorReport> m_errors;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/settingsstore.h"
#include "core/clock.h"
#include "core/scheduledtask.h"
#include "core/settings.h"
#include "platform/dbus.h"
#include "platform/refusal.h"
#include "remote/remotehost.h"
#include "scheduler/confirmationwindow.h"
#include "scheduler/launcherrunner.h"

#include <memory>

class BusNotifier;
class ControlBus;
class CpuMonitor;
class HotkeyBindings;
class PowerActions;
class PowerDisplay;
class ProgramControl;
class TrayControl;
class Scheduler;
class TriggerWaiter;
class Screenshots;
class RemoteServerLoader;
class MainWindow;
namespace platform {
class HotkeyGrabber;
class Notifications;
class WallClockTimer;
} // namespace platform

// The tray program's objects: the buses, the settings, the main window and
// the subsystems that live in it, wired to the window's start-up steps and
// menu items. This is the one place where a subsystem is plugged in.
class WallClockWakeUp;
class TrayProgram : public RemoteHost {
public:
    TrayProgram();
    ~TrayProgram() override;

    // RemoteHost: what the remote pages ask of the program.
    PowerActions& powerActions() override { return *m_actions; }
    void switchPlan(int plan) override;
    void exitProgram() override;
    const Settings& currentSettings() const override { return m_params; }
    void showBalloon(const QString& title, const QString& text) override;
    RemoteStatus status() const override;
    bool cancelTask() override;
    RemoteScreenshot screenshot() override;

    MainWindow& mainWindow() { return *m_form; }
    // What a controller outside the program (the session bus, the home
    // automation link) gets of it.
    ProgramControl& control();
    // The start-up sequence (the window stays hidden).
    void start();
    // The configuration dialog's "Reset all parameters to default"
    // (defaultparams): every setting but the hot keys, and the task.
    void resetSettings();

private:
    platform::RequestOptions requestOptions(bool atScreen);
    void wirePowerDisplay();
    void wireScheduler();
    void wireCpuMonitor();
    void wireRemote();
    void drawOwnRemotePassword();
    void wireHotkeys();
    void wireScreenshots();
    void wireConfiguration();
    void wireControl();
    void wireMqtt();

    platform::DBusConnectionHandle m_system;
    platform::DBusConnectionHandle m_session;
    std::unique_ptr<BusNotifier> m_systemPump;
    std::unique_ptr<BusNotifier> m_sessionPump;
    std::unique_ptr<PowerActions> m_actions;       // the remote pages'
    std::unique_ptr<PowerActions> m_screenActions; // the power menu's: the user is at the screen
    std::unique_ptr<platform::Notifications> m_notifications;

    Settings m_params;         // the settings (params)
    ScheduledTask m_timerInfo; // the one scheduled task (timerinfo)
    SettingsStore m_store;
    SystemClock m_clock;
    LauncherRunner m_runner;                    // the timer's command lines
    LauncherRunner m_userRunner{Starter::User}; // the hot keys' and the tray icon's
    WarningConfirmation m_confirmation;

    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<PowerDisplay> m_display;
    std::unique_ptr<platform::WallClockTimer> m_wallClock;
    std::unique_ptr<WallClockWakeUp> m_execTimer;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<TriggerWaiter> m_triggerWaiter;
    std::unique_ptr<CpuMonitor> m_cpuMonitor;
    // The remote-control server, its module loaded when it first starts.
    std::unique_ptr<RemoteServerLoader> m_server;
    // The "Screenshot menu"; the hot keys "zol jpgscreenshot" and "zol
    // bmpscreenshot" call m_screenshots->saveScreenshot(ScreenshotFormat::...).
    std::unique_ptr<Screenshots> m_screenshots;
    std::unique_ptr<class WindowErrorReport> m_errors;
    std::unique_ptr<platform::HotkeyGrabber> m_hotkeyGrabber;
    std::unique_ptr<HotkeyBindings> m_hotkeys;
    std::unique_ptr<TrayControl> m_control;
    std::unique_ptr<ControlBus> m_controlBus; // the control on the session bus
    // The home automation link (mqtt_enabled), on m_control.
    std::unique_ptr<class MqttLink> m_mqtt;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/trayprogram.h"

#include "app/commandlist.h"
#include "app/controlbus.h"
#include "app/mainwindow.h"
#include "app/traycontrol.h"
#include "config/configdialog.h"
#include "core/errortext.h"
#include "core/logcategories.h"
#include "cpumon/cpumonitor.h"
#include "hotkeys/hotkeybindings.h"
#include "mqtt/mqttlink.h"
#include "platform/autostart.h"
#include "platform/dbus.h"
#include "platform/hotkeygrabber.h"
#include "platform/notifications.h"
#include "platform/process.h"
#include "platform/wallclocktimer.h"
#include "power/busnotifier.h"
#include "power/poweractions.h"
#include "power/ui/powerdisplay.h"
#include "power/ui/powermenuavailability.h"
#include "power/usertexttr.h"
#include "remote/remotepassword.h"
#include "remote/remoteserverloader.h"
#include "scheduler/scheduler.h"
#include "scheduler/timerdialog.h"
#include "scheduler/triggerwaiter.h"
#include "scheduler/wallclockwakeup.h"
#include "screenshot/screenshots.h"
#include "ui/picturewidgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSysInfo>

#include <cstdio>

// The CPU meter's errors in the window's error box.
class WindowErrorReport : public ErrorReport {
public:
    explicit WindowErrorReport(MainWindow& form) : m_form(form) {}
    void showError(const QString& message) override { m_form.showError(errorText(message)); }

private:
    MainWindow& m_form;
};

namespace {

QStringList commandLines() {
    QStringList lines;
    for (const std::string& line : commandList())
        lines.append(QString::fromStdString(line));
    return lines;
}

} // namespace

TrayProgram::TrayProgram()
    : m_system(platform::openSystemBus()), m_session(platform::openSessionBus()),
      m_systemPump(std::make_unique<BusNotifier>(*m_system)), m_sessionPump(std::make_unique<BusNotifier>(*m_session)),
      m_actions(makePowerActions(*m_system, *m_session, requestOptions(false))),
      m_screenActions(makePowerActions(*m_system, *m_session, requestOptions(true))),
      m_notifications(platform::makeNotifications(m_session.get())) {
    m_form = std::make_unique<MainWindow>(MainWindow::Services{
        m_params, m_timerInfo, m_store, *m_screenActions, *m_notifications, [this] { return m_clock.now(); },
        [this](const QString& commandLine) { m_userRunner.runProgram(commandLine); }});
    // A command line the user set (tray double click, hot key, timer) that
    // can't be started is told, rather than doing nothing.
    m_runner.cannotStart = [this](const QString& commandLine, const platform::UserText& problem) {
        m_form->showBalloon(QStringLiteral("Quellwatt"),
                            QCoreApplication::translate("TrayProgram", "Could not start \"%1\": %2")
                                .arg(commandLine, translatedText(problem)),
                            10000);
    };
    m_userRunner.cannotStart = m_runner.cannotStart;
    // A bus that went away and does not come back is told once (on standard
    // error too: with the session bus gone, no balloon shows); the tries go on.
    for (auto [pump, name] : {std::pair{m_systemPump.get(), "system"}, std::pair{m_sessionPump.get(), "session"}})
        QObject::connect(pump, &BusNotifier::unreachable, m_form.get(), [this, name] {
            const QString text = QCoreApplication::translate(
                                     "TrayProgram", "The connection to the %1 bus was lost and cannot be made again; "
                                                    "what goes through it does nothing until it is back. Quellwatt "
                                                    "keeps trying.")
                                     .arg(QLatin1String(name));
            std::fprintf(stderr, "zol: %s\n", qPrintable(text));
            m_form->showBalloon(QStringLiteral("Quellwatt"), text, 30000);
        });
    m_errors = std::make_unique<WindowErrorReport>(*m_form);
    // What could not be saved is told in a balloon: a save also runs at the
    // way out and before a scheduled command, where a message box would
    // hold up both.
    m_form->logic().saveNotice = [this](const QString& text) {
        m_form->showBalloon(QStringLiteral("Quellwatt"), text, 10000);
    };
    watchPowerAvailability(*m_form->powerMenu, *m_screenActions);
    wirePowerDisplay();
    wireScheduler();
    wireCpuMonitor();
    wireRemote();
    wireHotkeys();
    wireScreenshots();
    wireConfiguration();
    wireControl();
    wireMqtt();
}

TrayProgram::~TrayProgram() {
    if (m_cpuMonitor)
        m_cpuMonitor->setLoadListener({});
    m_controlBus.reset();
    m_mqtt.reset();
    m_control.reset();
    m_screenshots.reset();
    m_hotkeys.reset();
    m_hotkeyGrabber.reset();
    m_server.reset();
    m_cpuMonitor.reset();
    if (m_scheduler)
        m_scheduler->setTriggerWait(nullptr);
    m_triggerWaiter.reset();
    m_scheduler.reset();
    m_execTimer.reset();
    m_wallClock.reset();
    m_display.reset();
    m_form.reset();
}

// The menu's actions are asked by the user at the screen: polkit may ask for
// a password. The remote pages' are not. No request waits for its answer, so
// that the hot keys, the timer, the remote server and the tray icon go on
// while polkit asks; a refusal is told in a balloon when it comes.
platform::RequestOptions TrayProgram::requestOptions(bool atScreen) {
    platform::RequestOptions options;
    options.interactive = atScreen;
    options.asynchronous = true;
    options.refused = [this, atScreen](const platform::Refusal& refusal) {
        qCDebug(lcPower, "%s request refused: %s", atScreen ? "the user's" : "a remote page's",
                refusalText(refusal).c_str());
        if (m_form)
            m_form->showBalloon(QStringLiteral("Quellwatt"), translatedText(refusalUserText(refusal)), 10000);
    };
    return options;
}

void TrayProgram::start() {
    m_form->logic().runStartup();
    // With the settings read, whatever step of the start-up failed.
    m_mqtt->apply(m_params);
}

// The power labels, the battery status and timer and the active plan at
// start-up and at each showing of the window; the plan items.
void TrayProgram::wirePowerDisplay() {
    PowerDisplay::Services services;
    services.systemBus = m_system.get();
    services.openPowerSettings = [this] { m_actions->doPowerSettings(); };
    m_display = std::make_unique<PowerDisplay>(m_params, *m_form, services);
    m_form->attachPowerDisplay(*m_display);

    MainWindowLogic& main = m_form->logic();
    PowerDisplay& display = *m_display;
    main.startup.updatePowerLabels = [this, &display] {
        display.plans().updatePowerLabels();
        m_cpuMonitor->updateLabels();
        if (m_control)
            m_control->refreshPlans();
    };
    main.startup.resetPlanSwitchDelay = [&display] { display.plans().ppSwitchDelay = 0; };
    main.startup.updateBatteryStatus = [&display] { display.battery().updateBatteryStatus(); };
    main.startup.startBatteryTimer = [&display] { display.battery().applyTimerRule(); };
    main.startup.checkActivePowerPlan = [this, &display] {
        display.plans().checkActivePowerPlan();
        if (m_control)
            m_control->refreshPlans();
    };
    QAction* const plans[] = {m_form->planAction1, m_form->planAction2, m_form->planAction3};
    for (int slot = 0; slot < 3; ++slot)
        m_form->onMenuItem(plans[slot], [&display, slot] { display.plans().switchTo(slot); });
}

// The stored task resumed at start-up, the timer dialog, the timer pictures.
// The armed task sleeps on the wall clock's timer; the return from sleep is
// heard on the system bus the power display already uses.
void TrayProgram::wireScheduler() {
    m_wallClock = platform::makeWallClockTimer();
    m_execTimer = std::make_unique<WallClockWakeUp>(*m_wallClock, m_system.get());
    m_scheduler =
        std::make_unique<Scheduler>(m_timerInfo, m_clock, *m_execTimer, *m_form, m_runner, m_confirmation, *m_form);
    // The waits for the user away, a process, the battery and the network;
    // what a waiting task waits for is the tray icon's second line.
    m_triggerWaiter =
        std::make_unique<TriggerWaiter>(*m_scheduler, *m_form, m_clock, TriggerWaiter::systemServices(m_system.get()));
    m_scheduler->setTriggerWait(m_triggerWaiter.get());
    const auto showWait = [this] { m_form->setTaskHint(m_scheduler->waitingText()); };
    QObject::connect(m_scheduler.get(), &Scheduler::idleWaitStarted, m_form.get(), showWait);
    QObject::connect(m_scheduler.get(), &Scheduler::taskCleared, m_form.get(), showWait);
    MainWindowLogic& main = m_form->logic();
    Scheduler& scheduler = *m_scheduler;
    main.startup.resumeTask = [this, &scheduler] { scheduler.resume(m_store.unreadMoment()); };
    // A task that ends (runs, is refused, cancelled or expires) is cleared in
    // the settings file at once, before its command starts, so that a program
    // ended without its final save (killed, the display gone, the power cut)
    // does not run it again at the next start.
    scheduler.setTaskSaver([&main] { main.saveSettings(); });
    // "Timer" (timerAction, timerButton): the timer dialog.
    const auto openTimer = [this, &scheduler] {
        static const QStringList commands = commandLines();
        openTimerDialog(scheduler, m_clock, m_runner, commands, m_form.get());
    };
    m_form->onMenuItem(m_form->timerAction, openTimer);
    QObject::connect(m_form->timerButton, &PictureBox::clicked, m_form.get(), openTimer);
    QObject::connect(m_form->timerStatusButton, &PictureBox::clicked, m_form.get(),
                     [&scheduler] { scheduler.timerStatusImageClicked(); });
    QObject::connect(m_form.get(), &MainWindow::timerHintWanted, m_form.get(),
                     [&scheduler] { scheduler.timerImageHovered(); });
}

// The CPU meter made at start-up (createCpuMeter) and "Show/hide CPU meter".
// The monitor (the windowless waiter until then) exists from the start, so
// that a task waiting for idle is released whatever start-up step fails.
void TrayProgram::wireCpuMonitor() {
    m_cpuMonitor = std::make_unique<CpuMonitor>(m_params, *m_scheduler, *m_form, m_clock, *m_errors);
    m_scheduler->setIdleWait(m_cpuMonitor.get());
    MainWindowLogic& main = m_form->logic();
    main.startup.createCpuMeter = [this] {
        m_cpuMonitor->applyMeterSetting();
        return m_cpuMonitor->meterWindow() != nullptr;
    };
    m_form->onMenuItem(m_form->showHideCpuMeterAction, [this] { m_cpuMonitor->showHideMeterClicked(); });
}

// The remote-control server started at start-up (web_auto), its pages
// answered by the site.
void TrayProgram::wireRemote() {
    m_server = std::make_unique<RemoteServerLoader>(*this);
    m_server->beforeStart = [this] { drawOwnRemotePassword(); };
    m_form->logic().startup.startServer = [this] {
        m_server->setPort(m_params.web_port);
        try {
            m_server->start();
        } catch (...) {
            m_server->setPort(QStringLiteral("0"));
            throw;
        }
    };
}

// A server that answers on every interface with the password every install
// shares (web_pass's default) is open to anyone who read the manual: before
// it starts it gets one of its own, stored at once (scrambled, as the
// password is) and told once in a balloon. A password the user chose stays.
// The balloon says where the password is shown, not the password: desktops
// keep notifications in a history anyone at the screen can open.
void TrayProgram::drawOwnRemotePassword() {
    Settings defaults;
    ScheduledTask task;
    defaultParams(defaults, task, 0);
    if (m_params.web_pass != defaults.web_pass)
        return;
    m_params.web_pass = drawRemotePassword();
    m_form->logic().saveSettings();
    m_form->showBalloon(QStringLiteral("Quellwatt"),
                        QCoreApplication::translate("TrayProgram",
                                                    "The remote control has a password of its own now (user \"%1\"). "
                                                    "The RemoteControl page of the configuration shows it.")
                            .arg(m_params.web_user),
                        30000);
}

// The hot keys of `hk`, registered at start-up and released at the close.
void TrayProgram::wireHotkeys() {
    m_hotkeyGrabber = platform::makeHotkeyGrabber({}, m_session.get());
    HotkeyBindings::Services services;
    services.showMessage = [this](const QString& text) {
        QString lines = text;
        m_form->showMessage(lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    };
    services.showError = [this](const QString& message) { m_form->showError(errorText(message)); };
    services.runProgram = [this](const QString& commandLine) { m_userRunner.runProgram(commandLine); };
    // As the screenshot menu's "JPG now" and "BMP now" items.
    services.takeScreenshot = [this](HotkeyBindings::Screenshot format) {
        m_screenshots->saveScreenshot(format == HotkeyBindings::Screenshot::Jpg ? ScreenshotFormat::Jpg
                                                                                : ScreenshotFormat::Bmp);
    };
    m_hotkeys = std::make_unique<HotkeyBindings>(*m_hotkeyGrabber, std::move(services));
    m_hotkeys->setNoPortalNotice(
        {[this](const QString& title, const QString& text) { m_form->showBalloon(title, text, 30000); },
         QString::fromStdString(platform::executableFolder() + "/zol")});
    MainWindowLogic& main = m_form->logic();
    main.startup.registerHotkeys = [this] { m_hotkeys->start(m_params.hk); };
    main.closing = [this, before = std::move(main.closing)] {
        if (before)
            before();
        m_hotkeys->unregisterHotkeys();
    };
}

// The "Screenshot menu" and its "Stop timer" item.
void TrayProgram::wireScreenshots() {
    MainWindow& form = *m_form;
    m_screenshots = std::make_unique<Screenshots>(
        m_params,
        Screenshots::Window{[&form](const QString& text) { form.showMessage(text); },
                            [&form](const QString& text) { form.showError(errorText(text)); }},
        m_session.get());
    ScreenshotTaker& taker = m_screenshots->taker();
    taker.timerRunningChanged = [&form](bool running) { form.stopScreenshotTimerAction->setEnabled(running); };
    // The items in the order of menuItemClicked's numbers.
    QAction* const items[] = {form.clipboardScreenshotAction, form.jpgScreenshotAction,
                              form.bmpScreenshotAction,       form.clipboardScreenshotTimerAction,
                              form.jpgScreenshotTimerAction,  form.bmpScreenshotTimerAction,
                              form.stopScreenshotTimerAction};
    for (int item = 0; item < 7; ++item)
        form.onMenuItem(items[item], [&taker, item] { taker.menuItemClicked(item); });
}

// What a controller outside the program gets of it, on the objects above.
void TrayProgram::wireControl() {
    m_control = std::make_unique<TrayControl>(TrayControl::Parts{
        *m_scheduler, m_clock, *m_actions, m_display->battery(), m_display->plans(), m_params,
        [this] { m_form->logic().saveSettings(); }, QString::fromStdString(platform::executableFolder() + "/zol")});
    m_cpuMonitor->setLoadListener([this](std::optional<int> load) { m_control->setCpuLoad(load); });
    m_controlBus = std::make_unique<ControlBus>(*m_control, m_session.get());
    if (!platform::nextBusWait(*m_session).connected)
        std::fprintf(stderr, "zol: no session bus can be reached: zol schedule, cancel and status can't ask "
                             "this program\n");
}

// The phone page's screenshot: the screen as the screenshots read it,
// encoded as their JPG files are.
RemoteScreenshot TrayProgram::screenshot() {
    RemoteScreenshot shot;
    switch (m_screenshots->jpegNow(shot.jpeg)) {
    case GrabStatus::Ok:
        shot.outcome = RemoteScreenshot::Outcome::Taken;
        break;
    case GrabStatus::NoX11Session:
    case GrabStatus::NoPortal:
        shot.outcome = RemoteScreenshot::Outcome::NoScreen;
        break;
    case GrabStatus::Cancelled:
    case GrabStatus::Failed:
        shot.outcome = RemoteScreenshot::Outcome::Failed;
        break;
    }
    return shot;
}

// The home automation link on the control; its screenshots are the
// screen's picture in JPEG at the screenshots' quality, saved nowhere. It
// says "offline" at the real close.
void TrayProgram::wireMqtt() {
    MqttLink::Services services;
    services.hostName = QSysInfo::machineHostName();
    services.systemBus = m_system.get();
    // As the phone page's: only where the screen is read at once, never
    // through a desktop portal that would ask at the screen.
    services.takeScreenshot = [this](std::function<void(const QByteArray&)> done) {
        QByteArray jpeg;
        done(m_screenshots->jpegNow(jpeg) == GrabStatus::Ok ? jpeg : QByteArray());
    };
    m_mqtt = std::make_unique<MqttLink>(*m_control, std::move(services));
    MainWindowLogic& main = m_form->logic();
    main.closing = [this, before = std::move(main.closing)] {
        if (before)
            before();
        m_mqtt->stop();
    };
}

// The reset clears the task record; a task still armed, or waiting for an
// idle CPU, ends as if its status picture were clicked, or it would still
// come due at its old moment and confirm and run the default, empty command.
void TrayProgram::resetSettings() {
    if (m_timerInfo.enabled)
        m_scheduler->disableTimer();
    m_form->logic().defaultParams();
}

// "Configuration" (configurationAction, configButton): the dialog edits the
// settings and acts on the server, the plan labels and the main window.
void TrayProgram::wireConfiguration() {
    MainWindowLogic& main = m_form->logic();
    const auto openConfiguration = [this, &main] {
        const std::unique_ptr<platform::Autostart> autostart = platform::makeAutostart();
        ConfigServices services(m_params, m_timerInfo);
        services.commands = commandLines();
        services.server = m_server.get();
        services.profiles = &m_display->profiles();
        services.defaultParams = [this] { resetSettings(); };
        services.applyStartupOption = [&main, &autostart](QString& notice) {
            const StartupOptionOutcome outcome =
                main.applyStartupOption(*autostart, QCoreApplication::applicationFilePath().toStdString());
            notice = outcome.message;
            return outcome.saved;
        };
        services.saveSettings = [this, &main] {
            const bool saved = main.saveSettings();
            m_mqtt->apply(m_params);
            return saved;
        };
        services.mqtt = m_mqtt.get();
        services.updatePowerLabels = [&main] { main.updatePowerLabels(); };
        services.showLogo = [this](bool logo) { m_form->showLogo(logo); };
        services.exitProgram = [&main] { main.exitProgram(); };
        services.showAbout = [this] { m_form->showAbout(); };
        // No hot key fires while the dialog is open.
        services.hotkeyTable = &m_hotkeys->table();
        services.unregisterHotkeys = [this] {
            if (!m_hotkeys->table().isEmpty())
                m_hotkeys->unregisterHotkeys();
        };
        // The dialog closes without waiting for the X server to have taken
        // them all.
        services.registerHotkeys = [this] { m_hotkeys->registerHotkeysUnwaited(); };
        services.commitHotkeys = [this](const HotkeyTable& table) {
            m_hotkeys->unregisterHotkeys();
            m_params.hk = m_hotkeys->replaceTable(table);
        };
        openConfigDialog(services, m_form.get());
    };
    m_form->onMenuItem(m_form->configurationAction, openConfiguration);
    QObject::connect(m_form->configButton, &PictureBox::clicked, m_form.get(), openConfiguration);
}

// The remote "powerplan1".."powerplan3": the plan buttons, as if clicked.
void TrayProgram::switchPlan(int plan) {
    switch (plan) {
    case 1:
        m_display->plans().planButton1Click();
        break;
    case 2:
        m_display->plans().planButton2Click();
        break;
    case 3:
        m_display->plans().planButton3Click();
        break;
    }
}

void TrayProgram::exitProgram() {
    m_form->logic().exitProgram();
}

void TrayProgram::showBalloon(const QString& title, const QString& text) {
    m_form->showBalloon(title, text, 10000);
}

RemoteStatus TrayProgram::status() const {
    RemoteStatus s;
    s.taskArmed = m_timerInfo.enabled;
    s.taskCommand = m_timerInfo.command;
    s.taskMoment = m_timerInfo.datetime;
    if (m_display)
        s.power = m_display->battery().powerStatus();
    return s;
}

// As a click on the timer's status picture.
bool TrayProgram::cancelTask() {
    return m_control->cancel();
}

ProgramControl& TrayProgram::control() {
    return *m_control;
}

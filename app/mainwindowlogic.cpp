// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindowlogic.h"

#include "app/settingsstore.h"
#include "app/startupoptions.h"
#include "core/errortext.h"
#include "platform/powersettings.h"
#include "power/poweractions.h"

#include <QPointer>
#include <QStringList>
#include <Qt>

#include <exception>
#include <utility>

namespace {

template <typename F, typename... A> void callHook(const F& hook, A&&... args) {
    if (hook)
        hook(std::forward<A>(args)...);
}

} // namespace

MainWindowLogic::MainWindowLogic(Settings& params, ScheduledTask& timerInfo, const SettingsStore& store,
                                 PowerActions& actions, MainWindowView& view, std::function<double()> now,
                                 std::function<void(const QString&)> runProgram, QObject* parent)
    : QObject(parent), m_params(params), m_timerInfo(timerInfo), m_store(store), m_actions(actions), m_view(view),
      m_now(std::move(now)), m_runProgram(std::move(runProgram)) {}

void MainWindowLogic::runStartup() {
    m_failedStep = 0;
    try {
        runSteps();
    } catch (const std::exception& e) {
        m_failedStep = m_step;
        QStringList errors{errorText(QString::fromUtf8(e.what()))};
        if (m_failedStep < 9) {
            try {
                makeCpuMeter();
            } catch (const std::exception& meter) {
                errors.append(errorText(QString::fromUtf8(meter.what())));
            }
        }
        for (const QString& error : std::as_const(errors))
            m_view.showError(error);
    }
    // Without a notification area the program would be invisible and
    // unreachable: the window shows, and the user is told once.
    if (!m_view.trayAvailable()) {
        showMainWindow();
        callHook(noTrayBalloon, QStringLiteral("Quellwatt"),
                 QStringLiteral("No notification area (system tray) was found: the main window stays on the "
                                "desktop. Closing it hides it, and starting Quellwatt again brings it back; use "
                                "\"Exit\" in its power menu to end the program."));
    }
}

// The fixed order of the start-up, each step with its number: m_step tells
// which one failed. 16 made the hidden owner window, which this platform
// does not need.
void MainWindowLogic::runSteps() {
    const std::pair<int, std::function<void()>> steps[] = {
        {1, [this] { defaultParams(); }},
        {2, [this] { loadSettings(); }},
        {3, startup.registerHotkeys},
        {4, startup.readOsVersion},
        {5, startup.resumeTask},
        {6, [this] { m_params.pp_disable ? m_view.removePlanPanel() : m_view.loadPlanSkins(); }},
        {7, [this] { m_view.loadLogoSkin(); }},
        {8, [this] { m_view.showLogo(m_params.bat_disable); }},
        {9, [this] { makeCpuMeter(); }},
        {10, [this] { m_view.placeWindow(); }},
        {11, startup.updatePowerLabels},
        {12,
         [this] {
             callHook(startup.resetPlanSwitchDelay);
             sessionEnding = false;
         }},
        {13, startup.updateBatteryStatus},
        {14, startup.startBatteryTimer},
        {15, startup.checkActivePowerPlan},
        {17,
         [this] {
             if (m_params.web_auto)
                 callHook(startup.startServer);
         }},
    };
    for (const auto& [number, step] : steps) {
        m_step = number;
        callHook(step);
    }
    m_step = 0;
}

// The hook makes the meter window when idle_cpumeterenable is set (and
// the windowless idle waiter otherwise).
void MainWindowLogic::makeCpuMeter() {
    m_view.setCpuMeterItemEnabled(startup.createCpuMeter && startup.createCpuMeter());
}

void MainWindowLogic::defaultParams() {
    ::defaultParams(m_params, m_timerInfo, m_now());
}

void MainWindowLogic::loadSettings() {
    m_store.loadSettings(m_params, m_timerInfo, m_now());
    // A file that can't be read: said once, at the start, in the error box.
    for (const QString& notice : m_store.takeNotices())
        m_view.showError(notice);
}

void MainWindowLogic::updatePowerLabels() {
    callHook(startup.updatePowerLabels);
}

StartupOptionOutcome MainWindowLogic::applyStartupOption(platform::Autostart& autostart,
                                                         const std::string& executable) {
    return ::applyStartupOption(m_store, m_params, m_timerInfo, autostart, executable);
}

bool MainWindowLogic::saveSettings() {
    const bool saved = m_store.saveSettings(m_params, m_timerInfo);
    for (const QString& notice : m_store.takeNotices()) {
        if (saveNotice)
            saveNotice(notice);
        else
            m_view.showMessage(notice);
    }
    return saved;
}

void MainWindowLogic::showMainWindow() {
    const bool wasVisible = m_view.windowVisible();
    m_view.showWindow();
    if (!wasVisible)
        windowShown();
}

void MainWindowLogic::hideMainWindow() {
    m_view.hideWindow();
}

void MainWindowLogic::trayClick() {
    if (m_view.windowVisible())
        hideMainWindow();
    else
        showMainWindow();
}

void MainWindowLogic::trayDoubleClick() {
    if (m_params.misc_traycommandline.isEmpty())
        return;
    trayClick();
    m_runProgram(m_params.misc_traycommandline);
}

void MainWindowLogic::trayActivated(qint64 nowMs, int intervalMs, bool reportedDouble) {
    if (m_firstClickAt >= 0 && nowMs - m_firstClickAt <= m_clickInterval) {
        m_firstClickAt = -1;
        if (m_clickDeferred) {
            // The window has not toggled yet: it stays, the command starts.
            m_clickDeferred = false;
            m_view.stopClickWait();
            m_runProgram(m_params.misc_traycommandline);
            return;
        }
        trayDoubleClick();
        return;
    }
    if (reportedDouble) {
        // The tray's own double click, its click seen too long before.
        trayDoubleClick();
        return;
    }
    m_firstClickAt = nowMs;
    m_clickInterval = intervalMs;
    if (m_params.misc_traycommandline.isEmpty()) {
        trayClick();
        return;
    }
    m_clickDeferred = true;
    m_view.startClickWait(intervalMs);
}

void MainWindowLogic::trayClickDue() {
    if (!m_clickDeferred)
        return;
    m_clickDeferred = false;
    trayClick();
}

void MainWindowLogic::windowShown() {
    callHook(startup.checkActivePowerPlan);
    callHook(startup.updateBatteryStatus);
}

void MainWindowLogic::powerButtonClick() {
    if (m_params.misc_redbuttonhideszol)
        hideMainWindow();
    m_view.popUpPowerMenu();
}

void MainWindowLogic::keyPressed(int key) {
    if (key == Qt::Key_F1)
        m_view.openHelp(QString());
}

bool MainWindowLogic::closeQuery() {
    if (sessionEnding)
        return true;
    hideMainWindow();
    // No tray icon to click: the first close says where the window is now.
    if (!m_view.trayAvailable() && !m_toldWayBack) {
        m_toldWayBack = true;
        callHook(noTrayBalloon, QStringLiteral("Quellwatt"),
                 tr("The main window is hidden and the program runs on. Start Quellwatt again (the "
                    "command zol) to bring the window back; \"Exit\" in its power menu ends the program."));
    }
    return false;
}

void MainWindowLogic::windowClosed() {
    saveSettings();
    callHook(closing);
}

bool MainWindowLogic::queryEndSession() {
    sessionEnding = true;
    return true;
}

void MainWindowLogic::exitProgram() {
    sessionEnding = true;
    m_view.closeWindow();
}

void MainWindowLogic::powerCommandClick(PowerCommandId id) {
    // Whether a screen saver answered is known when its answer comes, which
    // in the tray program is after this returns.
    if (id == PowerCommandId::ScreenSaver) {
        m_actions.doScreenSaver([logic = QPointer<MainWindowLogic>(this)](bool answered) {
            if (!answered && logic)
                logic->m_view.showMessage(tr("Active screensaver was not specified!"));
        });
        return;
    }
    if (powerCommand(id).run(m_actions))
        return;
    if (id == PowerCommandId::PowerSettings)
        m_view.showMessage(tr("No power settings program of this desktop was found (looked for %1).")
                               .arg(QString::fromStdString(platform::powerSettingsPrograms())));
}

void MainWindowLogic::helpClick() {
    m_view.openHelp(QString());
}
void MainWindowLogic::aboutClick() {
    m_view.showAbout();
}

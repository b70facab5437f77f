#include "app/mainwindowlogic.h"

#include "app/settings.h"
#include "app/startupoptions.h"
#include "core/errortext.h"
#include "power/poweractions.h"

#include <QStringList>
#include <Qt>

#include <exception>
#include <utility>

namespace {

template <typename F, typename... A> void callhook(const F& hook, A&&... args) {
    if (hook)
        hook(std::forward<A>(args)...);
}

} // namespace

MainWindowLogic::MainWindowLogic(Settings& params, ScheduledTask& timerinfo, const SettingsStore& store, PowerActions& actions,
                 MainWindowView& view, std::function<double()> now, std::function<void(const QString&)> runprogram,
                 QObject* parent)
    : QObject(parent), m_params(params), m_timerinfo(timerinfo), m_store(store), m_actions(actions), m_view(view),
      m_now(std::move(now)), m_runprogram(std::move(runprogram)) {}

void MainWindowLogic::FormCreate() {
    m_failedstep = 0;
    try {
        runsteps();
    } catch (const std::exception& e) {
        m_failedstep = m_step;
        QStringList errors{errorText(QString::fromUtf8(e.what()))};
        if (m_failedstep < 9) {
            try {
                createCpuMeter();
            } catch (const std::exception& meter) {
                errors.append(errorText(QString::fromUtf8(meter.what())));
            }
        }
        for (const QString& error : std::as_const(errors))
            m_view.showerror(error);
    }
    // Without a notification area the program would be invisible and
    // unreachable: the window shows, and the user is told once.
    if (!m_view.trayavailable()) {
        showmainwindow();
        callhook(notrayballoon, QStringLiteral("Quellwatt"),
                 QStringLiteral("No notification area (system tray) was found: the main window stays on the "
                                "desktop. Closing it hides it, and starting Quellwatt again brings it back; use "
                                "\"Exit\" in its power menu to end the program."));
    }
}

// The fixed order of the start-up; m_step tells which one failed.
void MainWindowLogic::runsteps() {
    const std::pair<int, std::function<void()>> steps[] = {
        {1, [this] { defaultparams(); }},
        {2, [this] { loadsettings(); }},
        {3, startup.registerhotkeys},
        {4, startup.readosversion},
        {5, startup.resumetask},
        {6, [this] { m_params.pp_disable ? m_view.removeplanpanel() : m_view.loadplanskins(); }},
        {7, [this] { m_view.loadlogoskin(); }},
        {8, [this] { m_view.showlogo(m_params.bat_disable); }},
        {9, [this] { createCpuMeter(); }},
        {10, [this] { m_view.placewindow(); }},
        {11, startup.updatepowerlabels},
        {12,
         [this] {
             callhook(startup.resetppswitchdelay);
             SessionEnding = false;
         }},
        {13, startup.updatebatterystatus},
        {14, startup.startbatterytimer},
        {15, startup.checkactivepowerplan},
        // 16: no hidden owner window on this platform.
        {17,
         [this] {
             if (m_params.web_auto)
                 callhook(startup.startserver);
         }},
    };
    for (const auto& [number, step] : steps) {
        m_step = number;
        callhook(step);
    }
    m_step = 0;
}

// The hook makes the meter window when idle_cpumeterenable is set (and
// the windowless idle waiter otherwise).
void MainWindowLogic::createCpuMeter() {
    m_view.setcpumeteritemenabled(startup.createcpumeter && startup.createcpumeter());
}

void MainWindowLogic::defaultparams() {
    ::defaultparams(m_params, m_timerinfo, m_now());
}

void MainWindowLogic::loadsettings() {
    m_store.loadsettings(m_params, m_timerinfo, m_now());
    // A file that can't be read: said once, at the start, in the error box.
    for (const QString& notice : m_store.takenotices())
        m_view.showerror(notice);
}

void MainWindowLogic::updatepowerlabels() {
    callhook(startup.updatepowerlabels);
}

bool MainWindowLogic::applystartupoption(platform::Autostart& autostart, const std::string& executable) {
    const StartupOptionOutcome outcome = ::applystartupoption(m_store, m_params, m_timerinfo, autostart, executable);
    if (!outcome.message.isEmpty())
        m_view.showmessage(outcome.message);
    return outcome.saved;
}

bool MainWindowLogic::savesettings() {
    const bool saved = m_store.savesettings(m_params, m_timerinfo);
    for (const QString& notice : m_store.takenotices()) {
        if (savenotice)
            savenotice(notice);
        else
            m_view.showmessage(notice);
    }
    return saved;
}

void MainWindowLogic::showmainwindow() {
    const bool wasvisible = m_view.windowvisible();
    m_view.showwindow();
    if (!wasvisible)
        FormShow();
}

void MainWindowLogic::hidemainwindow() {
    m_view.hidewindow();
}

void MainWindowLogic::TrayClick() {
    if (m_view.windowvisible())
        hidemainwindow();
    else
        showmainwindow();
}

void MainWindowLogic::TrayDblClick() {
    if (m_params.misc_traycommandline.isEmpty())
        return;
    TrayClick();
    m_runprogram(m_params.misc_traycommandline);
}

void MainWindowLogic::trayActivated(qint64 nowms, int intervalMs, bool reportedDouble) {
    if (m_firstClickAt >= 0 && nowms - m_firstClickAt <= m_clickInterval) {
        m_firstClickAt = -1;
        if (m_clickDeferred) {
            // The window has not toggled yet: it stays, the command starts.
            m_clickDeferred = false;
            m_view.stopClickWait();
            m_runprogram(m_params.misc_traycommandline);
            return;
        }
        TrayDblClick();
        return;
    }
    if (reportedDouble) {
        // The tray's own double click, its click seen too long before.
        TrayDblClick();
        return;
    }
    m_firstClickAt = nowms;
    m_clickInterval = intervalMs;
    if (m_params.misc_traycommandline.isEmpty()) {
        TrayClick();
        return;
    }
    m_clickDeferred = true;
    m_view.startClickWait(intervalMs);
}

void MainWindowLogic::trayClickDue() {
    if (!m_clickDeferred)
        return;
    m_clickDeferred = false;
    TrayClick();
}

void MainWindowLogic::FormShow() {
    callhook(startup.checkactivepowerplan);
    callhook(startup.updatebatterystatus);
}

void MainWindowLogic::img_shutdownClick() {
    if (m_params.misc_redbuttonhideszol)
        hidemainwindow();
    m_view.popuppowermenu();
}

void MainWindowLogic::FormKeyDown(int key) {
    if (key == Qt::Key_F1)
        m_view.openhelp(QString());
}

bool MainWindowLogic::FormCloseQuery() {
    if (SessionEnding)
        return true;
    hidemainwindow();
    // No tray icon to click: the first close says where the window is now.
    if (!m_view.trayavailable() && !m_toldWayBack) {
        m_toldWayBack = true;
        callhook(notrayballoon, QStringLiteral("Quellwatt"),
                 QStringLiteral("The main window is hidden and the program runs on. Start Quellwatt again (the "
                                "command zol) to bring the window back; \"Exit\" in its power menu ends the program."));
    }
    return false;
}

void MainWindowLogic::FormClose() {
    savesettings();
    callhook(closing);
}

bool MainWindowLogic::QueryEndSession() {
    SessionEnding = true;
    return true;
}

void MainWindowLogic::exitprogram() {
    SessionEnding = true;
    m_view.closewindow();
}

void MainWindowLogic::powerCommandClick(PowerCommandId id) {
    if (powerCommand(id).run(m_actions))
        return;
    if (id == PowerCommandId::ScreenSaver)
        m_view.showmessage(QStringLiteral("Active screensaver was not specified!"));
    else if (id == PowerCommandId::PowerSettings)
        m_view.showmessage(QStringLiteral("No power settings program of this desktop was found (looked for %1).")
                               .arg(QString::fromStdString(powersettingsprograms())));
}

void MainWindowLogic::pmHelp1Click() {
    m_view.openhelp(QString());
}
void MainWindowLogic::About1Click() {
    m_view.showabout();
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/mainwindowlogic.h"
#include "core/balloons.h"
#include "power/batterymonitor.h"
#include "power/ui/batterypanelview.h"
#include "scheduler/timerimages.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class BatteryPanelView;
class PictureBox;
class PowerDisplay;
class PowerPlanPanel;
class QAction;
class QFrame;
class QMenu;
class QSystemTrayIcon;
namespace platform {
class Notifications;
}

// The main window "ZOL - Quellwatt": a white tool window of 511 x 241 with
// the plan panel, the battery strip and the three picture buttons, the power
// menu and the tray icon. It forwards every event to its logic (MainWindowLogic)
// and serves the other subsystems as their tray, balloons and timer pictures.
class MainWindow : public QWidget, public MainWindowView, public BatteryTray, public Balloons, public TimerImages {
    Q_OBJECT
public:
    struct Services {
        Settings& params;
        ScheduledTask& timerInfo;
        const SettingsStore& store;
        PowerActions& actions;
        platform::Notifications& notifications;
        std::function<double()> now;
        std::function<void(const QString&)> runProgram;
    };
    explicit MainWindow(const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindowLogic& logic() { return m_logic; }

    // Where a box or dialog opened now is centred: over the modal dialog
    // that is open (the configuration dialog for its About link and for
    // what its OK reports), else over this window when it is shown, else on
    // the screen.
    QWidget* boxParent();
    // Message boxes (icon, text), over boxParent(); tests answer them.
    std::function<void(QMessageBox::Icon icon, const QString& text)> messageBox;
    // Whether the desktop has a notification area (set before runStartup).
    bool hasTray;

    // The controls; each one's object name (the name tests and the
    // accessibility tree find) in parentheses.
    PowerPlanPanel* planPanel;      // the favourite plans (panel_pp)
    QFrame* mainPanel;              // the bottom strip (panel_main)
    QFrame* topBevel;               // (Bevel1)
    QFrame* bottomBevel;            // (Bevel2)
    BatteryPanelView* batteryPanel; // (panel_bat)
    PictureBox* logoPicture;        // in place of the battery panel (logopic)
    PictureBox* configButton;       // "Configuration" (img_config)
    PictureBox* timerButton;        // "Timer" (img_timer)
    PictureBox* powerButton;        // the red button: the power menu (img_shutdown)
    PictureBox* timerStatusButton;  // "Timer is active ..." (img_timerstatus)
    QSystemTrayIcon* trayIcon;      // (Tray)

    QMenu* powerMenu;                        // (powermenu)
    QAction* shutdownAction;                 // (Shutdown1)
    QAction* restartAction;                  // (Restart1)
    QAction* sleepAction;                    // (Sleep1)
    QAction* hibernateAction;                // (Hibernate1)
    QMenu* advancedMenu;                     // "Advanced" (Advanced1)
    QAction* forceShutdownAction;            // (ForceShutDown1)
    QAction* forceRestartAction;             // (ForceRestart1)
    QAction* forceLogoffAction;              // (ForceLogoff1)
    QAction* abortShutdownAction;            // "Abort Emergency Shutdown" (Disableemergencyshutdown1)
    QAction* sessionSeparator;               // before "Logoff" (N2)
    QAction* logoffAction;                   // (Logoff1)
    QAction* lockWorkstationAction;          // (Lockworkstation1)
    QAction* switchUserAction;               // (Switchuser1)
    QAction* screenSeparator;                // before "Run Screensaver" (N6)
    QAction* screenSaverAction;              // (Runscreensavernow1)
    QAction* turnScreenOffAction;            // "Turn Screen Off" (urnscreenoff1)
    QAction* planSeparator;                  // before the plans (N3)
    QAction* planAction1;                    // the favourite plans (pm1)
    QAction* planAction2;                    // (pm2)
    QAction* planAction3;                    // (pm3)
    QAction* powerSettingsAction;            // "-> Power Settings" (pm_cpl)
    QAction* programMenuSeparator;           // before "ZOL MENU" (N1)
    QMenu* programMenu;                      // "ZOL MENU" (ZOLMENU1)
    QAction* showHideWindowAction;           // (Showhidemainwindow2)
    QAction* showHideCpuMeterAction;         // (ShowhideCPUmeter2)
    QMenu* screenshotMenu;                   // (Screenshotmenu2)
    QAction* clipboardScreenshotAction;      // (SavescreenshottoclipboardnowPrintScreen1)
    QAction* jpgScreenshotAction;            // (SaveJPGscreenshotnow1)
    QAction* bmpScreenshotAction;            // (SaveBMPscreenshotnow1)
    QAction* screenshotTimerSeparator;       // before the timer items (N4)
    QAction* clipboardScreenshotTimerAction; // (Savescreenshottoclipboardusingtimer1)
    QAction* jpgScreenshotTimerAction;       // (SaveJPGscreenshotsusingtimer1)
    QAction* bmpScreenshotTimerAction;       // (SaveBMPscreenshotsusingtimer1)
    QAction* stopScreenshotTimerAction;      // the screenshot timer's "Stop timer" (Stoptimer1)
    QAction* timerAction;                    // "Timer" (imer1)
    QAction* configurationAction;            // (Configuration2)
    QAction* helpSeparator;                  // before "Help" (N5)
    QAction* helpAction;                     // (pmHelp1)
    QAction* aboutAction;                    // (About1)
    QAction* exitAction;                     // (pmExit1)

    // Runs `handler` when `item` is chosen, once the menu has closed.
    void onMenuItem(QAction* item, std::function<void()> handler);

    // The battery display and favourite plans take the window's planPanel
    // and batteryPanel. Called once, before runStartup.
    void attachPowerDisplay(PowerDisplay& display);

    // MainWindowView
    // Shown and not minimised: a minimised window is out of sight.
    bool windowVisible() const override { return isVisible() && !isMinimized(); }
    void showWindow() override;
    void hideWindow() override { hide(); }
    void closeWindow() override { close(); }
    void removePlanPanel() override;
    void loadPlanSkins() override;
    void loadLogoSkin() override;
    void showLogo(bool logo) override;
    void setCpuMeterItemEnabled(bool enabled) override;
    void placeWindow() override;
    void popUpPowerMenu() override;
    void showError(const QString& text) override;
    void showMessage(const QString& text) override;
    void openHelp(const QString& topic) override;
    void showAbout() override;
    bool trayAvailable() const override { return hasTray; }
    void startClickWait(int ms) override { m_clickWait.start(ms); }
    void stopClickWait() override { m_clickWait.stop(); }

    // BatteryTray: image `index` of zolbatimages as the tray icon, its hint.
    void setTrayImage(int index) override;
    void setTrayHint(const QString& hint) override;
    // What a waiting task waits for, a line of its own below the tray hint;
    // empty for none.
    void setTaskHint(const QString& hint);
    // Balloons: a desktop notification; lines of `text` may be separated by CR LF.
    void showBalloon(const QString& title, const QString& text, int timeoutMs,
                     BalloonKind kind = BalloonKind::Plain) override;

    // TimerImages
    void setTimerStatusVisible(bool visible) override;
    void setTimerHint(const QString& hint) override;

signals:
    // The window has really closed: the program ends.
    void closed();
    // The mouse came over timerButton: its hint (the time left) is due.
    void timerHintWanted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildComponents();
    void buildMenu();
    void buildTray();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QIcon& icon = {});
    // The item of a power command, from the command table.
    QAction* addCommand(QMenu* menu, PowerCommandId id);

    bool eventFilter(QObject* watched, QEvent* event) override;

    platform::Notifications& m_notifications;
    BatteryStrip m_strip;
    MainWindowLogic m_logic;
    bool m_snapping = false;
    // Where the window's frame is to go, until the window manager has
    // framed the window: its moves until then are no drag to snap. Set by
    // placeWindow (m_placing: reckoned from the frame's size then) and by a
    // showing (where the window was).
    std::optional<QRect> m_awaitedFrame;
    bool m_placing = false;
    QList<QPoint> m_askedPlaces; // the placement's earlier places (frames' top left)
    QPoint m_unplacedAt;         // the window before the placement (without frame)
    bool m_planRemoved = false;
    BalloonKind m_lastBalloon = BalloonKind::Plain; // the kind of the balloon shown last
    QString m_trayHint = QStringLiteral("Quellwatt");
    QString m_taskHint;
    QTimer m_clickWait; // a tray click's wait for a second one
    QElapsedTimer m_trayClock;
};

// Where a window whose frame is `frame` goes when it comes within
// `distance` pixels of an edge of `workArea`: flush against that edge.
QPoint snapToEdges(const QRect& frame, const QRect& workArea, int distance = 10);

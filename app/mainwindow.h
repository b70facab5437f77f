#pragma once

#include "app/mainwindowlogic.h"
#include "power/batterymonitor.h"
#include "power/ui/batterypanelview.h"
#include "core/balloons.h"
#include "scheduler/timerimages.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <functional>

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
// menu and the tray icon. It forwards every event to its behaviour (MainWindowLogic)
// and serves the other subsystems as their tray, balloons and timer pictures.
class MainWindow : public QWidget,
                 public MainWindowView,
                 public BatteryTray,
                 public Balloons,
                 public TimerImages {
    Q_OBJECT
public:
    struct Services {
        Settings& params;
        ScheduledTask& timerinfo;
        const SettingsStore& store;
        PowerActions& actions;
        platform::Notifications& notifications;
        std::function<double()> now;
        std::function<void(const QString&)> runprogram;
    };
    explicit MainWindow(const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindowLogic& behaviour() { return m_behaviour; }

    // Message boxes (icon, text); tests answer them.
    std::function<void(QMessageBox::Icon icon, const QString& text)> messagebox;
    // Whether the desktop has a notification area (set before FormCreate).
    bool hastray;

    // Components.
    PowerPlanPanel* panel_pp;
    QFrame* panel_main;
    QFrame* Bevel1;
    QFrame* Bevel2;
    BatteryPanelView* panel_bat;
    PictureBox* logopic;
    PictureBox* img_config;
    PictureBox* img_timer;
    PictureBox* img_shutdown;
    PictureBox* img_timerstatus;
    QSystemTrayIcon* Tray;

    QMenu* powermenu;
    QAction *Shutdown1, *Restart1, *Sleep1, *Hibernate1;
    QMenu* Advanced1;
    QAction *ForceShutDown1, *ForceRestart1, *ForceLogoff1, *Disableemergencyshutdown1;
    QAction *N2, *Logoff1, *Lockworkstation1, *Switchuser1, *N6, *Runscreensavernow1, *urnscreenoff1, *N3;
    QAction *pm1, *pm2, *pm3, *pm_cpl, *N1;
    QMenu* ZOLMENU1;
    QAction *Showhidemainwindow2, *ShowhideCPUmeter2;
    QMenu* Screenshotmenu2;
    QAction *SavescreenshottoclipboardnowPrintScreen1, *SaveJPGscreenshotnow1, *SaveBMPscreenshotnow1, *N4;
    QAction *Savescreenshottoclipboardusingtimer1, *SaveJPGscreenshotsusingtimer1, *SaveBMPscreenshotsusingtimer1;
    QAction* Stoptimer1;
    QAction *imer1, *Configuration2, *N5, *pmHelp1, *About1, *pmExit1;

    // Runs `handler` when `item` is chosen, once the menu has closed.
    void onMenuItem(QAction* item, std::function<void()> handler);

    // The battery display and favourite plans take the window's panel_pp
    // and panel_bat. Called once, before FormCreate.
    void attachpowerdisplay(PowerDisplay& display);

    // MainWindowView
    // Shown and not minimised: a minimised window is out of sight.
    bool windowvisible() const override { return isVisible() && !isMinimized(); }
    void showwindow() override;
    void hidewindow() override { hide(); }
    void closewindow() override { close(); }
    void removeplanpanel() override;
    void loadplanskins() override;
    void loadlogoskin() override;
    void showlogo(bool logo) override;
    void setcpumeteritemenabled(bool enabled) override;
    void placewindow() override;
    void popuppowermenu() override;
    void showerror(const QString& text) override;
    void showmessage(const QString& text) override;
    void openhelp(const QString& topic) override;
    void showabout() override;
    bool trayavailable() const override { return hastray; }
    void startClickWait(int ms) override { m_clickWait.start(ms); }
    void stopClickWait() override { m_clickWait.stop(); }

    // BatteryTray: image `index` of zolbatimages as the tray icon, its hint.
    void settrayimage(int index) override;
    void settrayhint(const QString& hint) override;
    // Balloons: a desktop notification; lines of `text` may be separated by CR LF.
    void showballoon(const QString& title, const QString& text, int timeoutms) override;

    // TimerImages
    void settimerstatusvisible(bool visible) override;
    void settimerhint(const QString& hint) override;

signals:
    // The window has really closed: the program ends.
    void closed();
    // The mouse came over img_timer: its hint (the time left) is due.
    void timerHintWanted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildcomponents();
    void buildmenu();
    void buildtray();
    QAction* additem(QMenu* menu, const char* name, const QString& caption, const QIcon& icon = {});
    // The item of a power command, from the command table.
    QAction* addcommand(QMenu* menu, PowerCommandId id);

    bool eventFilter(QObject* watched, QEvent* event) override;

    platform::Notifications& m_notifications;
    BatteryStrip m_strip;
    MainWindowLogic m_behaviour;
    bool m_snapping = false;
    QElapsedTimer m_settling;
    // Placed while the window manager's frame was not known yet (before the
    // first showing): placed again once the frame is there.
    bool m_placedwithoutframe = false;
    bool m_planremoved = false;
    QString m_lastballoon; // the title of the balloon shown last
    QTimer m_clickWait;    // a tray click's wait for a second one
    QElapsedTimer m_trayClock;
};

// Where a window whose frame is `frame` goes when it comes within
// `distance` pixels of an edge of `workarea`: flush against that edge.
QPoint snaptoedges(const QRect& frame, const QRect& workarea, int distance = 10);

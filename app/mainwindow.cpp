#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "platform/display.h"
#include "platform/notifications.h"
#include "power/help.h"
#include "power/ui/batterypanelview.h"
#include "power/ui/picturewidgets.h"
#include "power/ui/powerdisplay.h"
#include "power/ui/powerpictures.h"
#include "power/ui/powerplanpanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QWindow>

// The pictures live in this static library: its resources are registered by
// hand, since nothing else refers to them.
static void initzolresources() {
    Q_INIT_RESOURCE(zolmain);
}

namespace {

// The user's icon theme where it has a fitting icon, else the program's own
// drawing, resources/menu/<fallback>.svg.
QIcon menuicon(const char* theme, const char* fallback) {
    return QIcon::fromTheme(QString::fromLatin1(theme),
                            svgicon(QStringLiteral(":/zol/menu/%1.svg").arg(QLatin1String(fallback))));
}

PictureBox* picturebutton(QWidget* parent, const char* name, const QString& svg, const QRect& geometry,
                          const QString& hint) {
    auto* button = new PictureBox(PictureBox::Fit::Proportional, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setbuiltin(svg);
    button->setGeometry(geometry);
    button->setToolTip(hint);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QFrame* bevel(QWidget* parent, const char* name, int y) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, y, 501, 2);
    return line;
}

} // namespace

QPoint snaptoedges(const QRect& frame, const QRect& workarea, int distance) {
    QPoint at = frame.topLeft();
    if (std::abs(frame.left() - workarea.left()) <= distance)
        at.setX(workarea.left());
    else if (std::abs(frame.right() - workarea.right()) <= distance)
        at.setX(workarea.right() - frame.width() + 1);
    if (std::abs(frame.top() - workarea.top()) <= distance)
        at.setY(workarea.top());
    else if (std::abs(frame.bottom() - workarea.bottom()) <= distance)
        at.setY(workarea.bottom() - frame.height() + 1);
    return at;
}

MainWindow::MainWindow(const Services& services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      hastray(QSystemTrayIcon::isSystemTrayAvailable()), m_notifications(services.notifications),
      m_behaviour(services.params, services.timerinfo, services.store, services.actions, *this, services.now,
                  services.runprogram, this) {
    initzolresources();
    setObjectName(QStringLiteral("zolform"));
    setWindowTitle(QStringLiteral("ZOL - Quellwatt"));
    setFixedSize(511, 241);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Courier New where it is installed, else the closest monospaced font.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(11);
    setFont(courier);

    messagebox = [this](QMessageBox::Icon icon, const QString& text) {
        QMessageBox box(icon, QStringLiteral("Quellwatt"), text, QMessageBox::Ok, windowvisible() ? this : nullptr);
        box.exec();
    };
    m_behaviour.notrayballoon = [this](const QString& title, const QString& text) { showballoon(title, text, 10000); };

    buildcomponents();
    buildmenu();
    buildtray();
    // F1 anywhere in the window, whichever control has the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] { m_behaviour.FormKeyDown(Qt::Key_F1); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildcomponents() {
    panel_pp = new PowerPlanPanel(this);
    panel_pp->setGeometry(5, 5, 501, 156);

    panel_main = new QFrame(this);
    panel_main->setObjectName(QStringLiteral("panel_main"));
    panel_main->setGeometry(5, 170, 501, 66);
    Bevel1 = bevel(panel_main, "Bevel1", 0);
    Bevel2 = bevel(panel_main, "Bevel2", 64);
    m_strip = makebatterystrip(panel_main);
    panel_bat = m_strip.panel_bat;
    logopic = m_strip.logopic;

    img_config = picturebutton(panel_main, "img_config", QStringLiteral(":/zol/main/config.svg"), {350, 10, 48, 48},
                               QStringLiteral("Configuration"));
    img_timer = picturebutton(panel_main, "img_timer", QStringLiteral(":/zol/main/timer.svg"), {402, 10, 48, 48},
                              QStringLiteral("Timer"));
    img_shutdown = picturebutton(panel_main, "img_shutdown", QStringLiteral(":/zol/main/shutdown.svg"),
                                 {453, 10, 48, 48}, QStringLiteral("Power menu"));
    img_timerstatus = picturebutton(panel_main, "img_timerstatus", QStringLiteral(":/zol/main/timerstatus.svg"),
                                    {435, 40, 16, 16}, QStringLiteral("Timer is active. Click HERE to stop it."));
    img_timerstatus->hide();
    img_timerstatus->raise();
    img_timer->installEventFilter(this);

    connect(img_shutdown, &PictureBox::clicked, this, [this] { m_behaviour.img_shutdownClick(); });
}

QAction* MainWindow::additem(QMenu* menu, const char* name, const QString& caption, const QIcon& icon) {
    QAction* action = caption.isEmpty() ? menu->addSeparator() : menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!icon.isNull())
        action->setIcon(icon);
    return action;
}

QAction* MainWindow::addcommand(QMenu* menu, PowerCommandId id) {
    const PowerCommand& command = powerCommand(id);
    QAction* action = additem(menu, command.objectName, QString::fromLatin1(command.caption),
                              menuicon(command.iconTheme, command.iconFallback));
    onMenuItem(action, [this, id] { m_behaviour.powerCommandClick(id); });
    return action;
}

void MainWindow::onMenuItem(QAction* item, std::function<void()> handler) {
    // Queued: the handler runs after the menu has closed, so a dialog or a
    // message box it opens is not stacked under the menu.
    connect(item, &QAction::triggered, this, std::move(handler), Qt::QueuedConnection);
}

void MainWindow::buildmenu() {
    MainWindowLogic& b = m_behaviour;
    powermenu = new QMenu(this);
    powermenu->setObjectName(QStringLiteral("powermenu"));
    QMenu* m = powermenu;
    using Id = PowerCommandId;
    Shutdown1 = addcommand(m, Id::Shutdown);
    Restart1 = addcommand(m, Id::Restart);
    Sleep1 = addcommand(m, Id::Sleep);
    Hibernate1 = addcommand(m, Id::Hibernate);
    Advanced1 = m->addMenu(menuicon("applications-system", "advanced"), QStringLiteral("Advanced"));
    Advanced1->setObjectName(QStringLiteral("Advanced1"));
    ForceShutDown1 = addcommand(Advanced1, Id::ForceShutdown);
    ForceRestart1 = addcommand(Advanced1, Id::ForceRestart);
    ForceLogoff1 = addcommand(Advanced1, Id::ForceLogoff);
    Disableemergencyshutdown1 = addcommand(Advanced1, Id::AbortShutdown);
    N2 = additem(m, "N2", {});
    Logoff1 = addcommand(m, Id::Logoff);
    Lockworkstation1 = addcommand(m, Id::LockWorkstation);
    Switchuser1 = addcommand(m, Id::SwitchUser);
    N6 = additem(m, "N6", {});
    Runscreensavernow1 = addcommand(m, Id::ScreenSaver);
    urnscreenoff1 = addcommand(m, Id::TurnScreenOff);
    N3 = additem(m, "N3", {});
    pm1 = additem(m, "pm1", QStringLiteral("Power Saver"), planglyph(0));
    pm2 = additem(m, "pm2", QStringLiteral("Balanced"), planglyph(1));
    pm3 = additem(m, "pm3", QStringLiteral("High Performance"), planglyph(2));
    pm_cpl = addcommand(m, Id::PowerSettings);
    N1 = additem(m, "N1", {});
    ZOLMENU1 = m->addMenu(QStringLiteral("ZOL MENU"));
    ZOLMENU1->setObjectName(QStringLiteral("ZOLMENU1"));
    QMenu* z = ZOLMENU1;
    Showhidemainwindow2 = additem(z, "Showhidemainwindow2", QStringLiteral("Show/hide main window"));
    QFont bold = Showhidemainwindow2->font();
    bold.setBold(true);
    Showhidemainwindow2->setFont(bold);
    z->setDefaultAction(Showhidemainwindow2);
    ShowhideCPUmeter2 = additem(z, "ShowhideCPUmeter2", QStringLiteral("Show/hide CPU meter"));
    Screenshotmenu2 = z->addMenu(QStringLiteral("Screenshot menu"));
    Screenshotmenu2->setObjectName(QStringLiteral("Screenshotmenu2"));
    QMenu* s = Screenshotmenu2;
    SavescreenshottoclipboardnowPrintScreen1 =
        additem(s, "SavescreenshottoclipboardnowPrintScreen1",
                QStringLiteral("Save screenshot to clipboard now (PrintScreen)"));
    SaveJPGscreenshotnow1 = additem(s, "SaveJPGscreenshotnow1", QStringLiteral("Save JPG screenshot now"));
    SaveBMPscreenshotnow1 = additem(s, "SaveBMPscreenshotnow1", QStringLiteral("Save BMP screenshot now"));
    N4 = additem(s, "N4", {});
    Savescreenshottoclipboardusingtimer1 =
        additem(s, "Savescreenshottoclipboardusingtimer1", QStringLiteral("Save screenshot to clipboard using timer"));
    SaveJPGscreenshotsusingtimer1 =
        additem(s, "SaveJPGscreenshotsusingtimer1", QStringLiteral("Save JPG screenshot(s) using timer"));
    SaveBMPscreenshotsusingtimer1 =
        additem(s, "SaveBMPscreenshotsusingtimer1", QStringLiteral("Save BMP screenshot(s) using timer"));
    Stoptimer1 = additem(s, "Stoptimer1", QStringLiteral("Stop timer"));
    Stoptimer1->setEnabled(false);
    imer1 = additem(z, "imer1", QStringLiteral("Timer"));
    Configuration2 = additem(z, "Configuration2", QStringLiteral("Configuration"));
    N5 = additem(z, "N5", {});
    pmHelp1 = additem(z, "pmHelp1", QStringLiteral("Help"));
    About1 = additem(z, "About1", QStringLiteral("About"));
    pmExit1 = additem(z, "pmExit1", QStringLiteral("Exit"));

    // The items of the other subsystems are connected where they are wired
    // in (app/trayprogram.cpp).
    onMenuItem(Showhidemainwindow2, [&b] { b.Showhidemainwindow2Click(); });
    onMenuItem(pmHelp1, [&b] { b.pmHelp1Click(); });
    onMenuItem(About1, [&b] { b.About1Click(); });
    onMenuItem(pmExit1, [&b] { b.pmExit1Click(); });
    panel_pp->setmenuitems(pm1, pm2, pm3);
}

void MainWindow::attachpowerdisplay(PowerDisplay& display) {
    display.attach(panel_pp, panel_bat);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The hint carries the time left, so it is refreshed each time the mouse
    // comes over the picture and again just before the tooltip shows.
    if (watched == img_timer && (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip))
        emit timerHintWanted();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::buildtray() {
    Tray = new QSystemTrayIcon(this);
    Tray->setObjectName(QStringLiteral("Tray"));
    Tray->setIcon(zolbatimage(kImgCharge91to100));
    Tray->setToolTip(QStringLiteral("Quellwatt"));
    Tray->setContextMenu(powermenu);
    m_trayClock.start();
    m_clickWait.setSingleShot(true);
    connect(&m_clickWait, &QTimer::timeout, this, [this] { m_behaviour.trayClickDue(); });
    connect(Tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            m_behaviour.trayActivated(m_trayClock.elapsed(), QGuiApplication::styleHints()->mouseDoubleClickInterval(),
                                      reason == QSystemTrayIcon::DoubleClick);
    });
    // Shown also when no notification area is there yet: the icon appears
    // once one starts.
    Tray->show();
}

void MainWindow::showwindow() {
    // A window the user minimised comes back as it was.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    // No taskbar button of its own: the tray icon is its place.
    if (!isVisible() && QGuiApplication::platformName() == QLatin1String("xcb"))
        platform::setskiptaskbar(winId());
    show();
    raise();
    activateWindow();
}

void MainWindow::removeplanpanel() {
    if (m_planremoved)
        return;
    m_planremoved = true;
    delete panel_pp;
    panel_pp = nullptr;
    panel_main->move(panel_main->x(), panel_main->y() - 165);
    setFixedSize(width(), height() - 165);
    // The separators around them stay.
    for (QAction** item : {&pm1, &pm2, &pm3, &pm_cpl}) {
        delete *item;
        *item = nullptr;
    }
}

void MainWindow::loadplanskins() {
    if (panel_pp)
        ::loadplanskins(*panel_pp, QDir::current());
}

void MainWindow::loadlogoskin() {
    if (logopic)
        ::loadlogoskin(*logopic, QDir::current());
}

void MainWindow::showlogo(bool logo) {
    showbatterypanel(m_strip, logo);
}

void MainWindow::setcpumeteritemenabled(bool enabled) {
    ShowhideCPUmeter2->setEnabled(enabled);
}

// Wayland lets no client place its own windows (xdg-shell has no position):
// the compositor puts the window where it sees fit, and a move would only
// be ignored.
static bool compositorplaceswindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void MainWindow::placewindow() {
    if (compositorplaceswindows())
        return;
    QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    const QRect frame = frameGeometry();
    m_placedwithoutframe = frame.size() == size();
    move(area.x() + area.width() - frame.width() - 3, area.y() + area.height() - frame.height() - 3);
}

void MainWindow::popuppowermenu() {
    if (windowvisible()) {
        raise();
        activateWindow();
    }
    powermenu->exec(QCursor::pos());
}

void MainWindow::showerror(const QString& text) {
    messagebox(QMessageBox::Critical, text);
}

void MainWindow::showmessage(const QString& text) {
    messagebox(QMessageBox::NoIcon, text);
}

void MainWindow::openhelp(const QString& topic) {
    ::openhelp(topic);
}

void MainWindow::showabout() {
    AboutDialog about(windowvisible() ? this : nullptr);
    about.exec();
}

void MainWindow::settrayimage(int index) {
    const QIcon icon = zolbatimage(index);
    if (!icon.isNull())
        Tray->setIcon(icon);
}

void MainWindow::settrayhint(const QString& hint) {
    Tray->setToolTip(hint);
}

void MainWindow::showballoon(const QString& title, const QString& text, int timeoutms) {
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One task's run is one notification: the execution balloon takes the
    // place of the cpuidle handler's one just before it.
    const bool sametask = title == QLatin1String("ZOL Timer execution.") &&
                          m_lastballoon == QLatin1String("ZOL Timer execution (cpuidle handler).");
    m_lastballoon = title;
    m_notifications.notify(title.toStdString(), body.toStdString(), timeoutms,
                           sametask ? platform::Notifications::Replace::Previous
                                    : platform::Notifications::Replace::None);
}

void MainWindow::settimerstatusvisible(bool visible) {
    img_timerstatus->setVisible(visible);
}

void MainWindow::settimerhint(const QString& hint) {
    img_timer->setToolTip(hint);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_behaviour.FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_behaviour.FormClose();
    event->accept();
    emit closed();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window manager's own moves while it maps and decorates the window
    // (to the place given by placewindow) are no drag to snap.
    m_settling.start();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (compositorplaceswindows())
        return;
    // The window manager has framed the window since it was placed: the place
    // must count the frame too, or its bottom and right edge are off the work
    // area. A busy window manager may take its time, so this waits for no clock.
    if (m_placedwithoutframe && frameGeometry().size() != size()) {
        placewindow();
        return;
    }
    const bool settling = m_settling.isValid() && m_settling.elapsed() < 1000;
    if (m_snapping || settling || !event->spontaneous() || !screen())
        return;
    const QRect frame = frameGeometry();
    const QPoint snapped = snaptoedges(frame, screen()->availableGeometry());
    if (snapped != frame.topLeft()) {
        m_snapping = true;
        move(snapped);
        m_snapping = false;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "manual/manual.h"
#include "platform/display.h"
#include "platform/notifications.h"
#include "power/ui/batterypanelview.h"
#include "power/ui/powerdisplay.h"
#include "power/ui/powerpictures.h"
#include "power/ui/powerplanpanel.h"
#include "ui/icons.h"
#include "ui/picturewidgets.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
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
#include <QtGui/qguiapplication_platform.h>

// The pictures live in this static library: its resources are registered by
// hand, since nothing else refers to them.
static void initMainWindowResources() {
    Q_INIT_RESOURCE(zolmain);
}

namespace {

// The user's icon theme where it has a fitting icon, else the program's own
// drawing, resources/menu/<fallback>.svg.
QIcon menuIcon(const char* theme, const char* fallback) {
    return themeIcon(QString::fromLatin1(theme),
                     svgIcon(QStringLiteral(":/zol/menu/%1.svg").arg(QLatin1String(fallback))));
}

PictureBox* pictureButton(QWidget* parent, const char* name, const QString& svg, const QRect& geometry,
                          const QString& hint) {
    auto* button = new PictureBox(PictureBox::Fit::Proportional, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setBuiltin(svg);
    button->setGeometry(geometry);
    button->setToolTip(hint);
    // The hint may change (the timer's tells the time left); the name stays.
    button->setAccessibleName(hint);
    button->setActsAsButton(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The window's own white background with every role drawn on it (text,
// flat buttons, lines) from a light scheme: under the desktop's scheme a
// dark theme would draw white text on it. The highlight (the focus ring)
// stays the desktop's.
QPalette onWhite(QPalette palette) {
    const QPalette light(QColor(0xef, 0xef, 0xef), QColor(Qt::white));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::AlternateBase, QPalette::Text,
              QPalette::PlaceholderText, QPalette::Button, QPalette::ButtonText, QPalette::BrightText, QPalette::Light,
              QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow})
            palette.setBrush(group, role, light.brush(group, role));
    return palette;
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

QPoint snapToEdges(const QRect& frame, const QRect& workArea, int distance) {
    QPoint at = frame.topLeft();
    if (std::abs(frame.left() - workArea.left()) <= distance)
        at.setX(workArea.left());
    else if (std::abs(frame.right() - workArea.right()) <= distance)
        at.setX(workArea.right() - frame.width() + 1);
    if (std::abs(frame.top() - workArea.top()) <= distance)
        at.setY(workArea.top());
    else if (std::abs(frame.bottom() - workArea.bottom()) <= distance)
        at.setY(workArea.bottom() - frame.height() + 1);
    return at;
}

MainWindow::MainWindow(const Services& services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      hasTray(QSystemTrayIcon::isSystemTrayAvailable()), m_notifications(services.notifications),
      m_logic(services.params, services.timerInfo, services.store, services.actions, *this, services.now,
              services.runProgram, this) {
    initMainWindowResources();
    setObjectName(QStringLiteral("zolform"));
    setWindowTitle(QStringLiteral("ZOL - Quellwatt"));
    setFixedSize(511, 241);
    // A tool window the user points at rather than activates: its hints (the
    // timer's time left) show on hover, not only once it is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAutoFillBackground(true);
    setPalette(onWhite(palette()));
    // Courier New where it is installed, else the closest monospaced font.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(11);
    setFont(courier);

    messageBox = [this](QMessageBox::Icon icon, const QString& text) {
        QMessageBox box(icon, QStringLiteral("Quellwatt"), text, QMessageBox::Ok, boxParent());
        box.exec();
    };
    m_logic.noTrayBalloon = [this](const QString& title, const QString& text) { showBalloon(title, text, 10000); };

    buildComponents();
    buildMenu();
    buildTray();
    // F1 anywhere in the window, whichever control has the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] { m_logic.keyPressed(Qt::Key_F1); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildComponents() {
    planPanel = new PowerPlanPanel(this);
    planPanel->setGeometry(5, 5, 501, 156);

    mainPanel = new QFrame(this);
    mainPanel->setObjectName(QStringLiteral("panel_main"));
    mainPanel->setGeometry(5, 170, 501, 66);
    topBevel = bevel(mainPanel, "Bevel1", 0);
    bottomBevel = bevel(mainPanel, "Bevel2", 64);
    m_strip = makeBatteryStrip(mainPanel);
    batteryPanel = m_strip.batteryPanel;
    logoPicture = m_strip.logoPicture;

    configButton = pictureButton(mainPanel, "img_config", QStringLiteral(":/zol/main/config.svg"), {350, 10, 48, 48},
                                 tr("Configuration"));
    timerButton =
        pictureButton(mainPanel, "img_timer", QStringLiteral(":/zol/main/timer.svg"), {402, 10, 48, 48}, tr("Timer"));
    powerButton = pictureButton(mainPanel, "img_shutdown", QStringLiteral(":/zol/main/shutdown.svg"), {453, 10, 48, 48},
                                tr("Power menu"));
    timerStatusButton = pictureButton(mainPanel, "img_timerstatus", QStringLiteral(":/zol/main/timerstatus.svg"),
                                      {435, 40, 16, 16}, tr("Timer is active. Click HERE to stop it."));
    timerStatusButton->hide();
    timerStatusButton->raise();
    // Tab goes from the timer to its status picture on it, then on.
    setTabOrder(timerButton, timerStatusButton);
    setTabOrder(timerStatusButton, powerButton);
    timerButton->installEventFilter(this);

    connect(powerButton, &PictureBox::clicked, this, [this] { m_logic.powerButtonClick(); });
}

QAction* MainWindow::addItem(QMenu* menu, const char* name, const QString& caption, const QIcon& icon) {
    QAction* action = caption.isEmpty() ? menu->addSeparator() : menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!icon.isNull())
        action->setIcon(icon);
    return action;
}

QAction* MainWindow::addCommand(QMenu* menu, PowerCommandId id) {
    const PowerCommand& command = powerCommand(id);
    QAction* action = addItem(menu, command.objectName, QCoreApplication::translate("PowerCommand", command.caption),
                              menuIcon(command.iconTheme, command.iconFallback));
    onMenuItem(action, [this, id] { m_logic.powerCommandClick(id); });
    return action;
}

void MainWindow::onMenuItem(QAction* item, std::function<void()> handler) {
    // Queued: the handler runs after the menu has closed, so a dialog or a
    // message box it opens is not stacked under the menu.
    connect(item, &QAction::triggered, this, std::move(handler), Qt::QueuedConnection);
}

void MainWindow::buildMenu() {
    MainWindowLogic& b = m_logic;
    powerMenu = new QMenu(this);
    powerMenu->setObjectName(QStringLiteral("powermenu"));
    QMenu* m = powerMenu;
    using Id = PowerCommandId;
    shutdownAction = addCommand(m, Id::Shutdown);
    restartAction = addCommand(m, Id::Restart);
    sleepAction = addCommand(m, Id::Sleep);
    hibernateAction = addCommand(m, Id::Hibernate);
    advancedMenu = m->addMenu(menuIcon("applications-system", "advanced"), tr("Advanced"));
    advancedMenu->setObjectName(QStringLiteral("Advanced1"));
    forceShutdownAction = addCommand(advancedMenu, Id::ForceShutdown);
    forceRestartAction = addCommand(advancedMenu, Id::ForceRestart);
    forceLogoffAction = addCommand(advancedMenu, Id::ForceLogoff);
    abortShutdownAction = addCommand(advancedMenu, Id::AbortShutdown);
    sessionSeparator = addItem(m, "N2", {});
    logoffAction = addCommand(m, Id::Logoff);
    lockWorkstationAction = addCommand(m, Id::LockWorkstation);
    switchUserAction = addCommand(m, Id::SwitchUser);
    screenSeparator = addItem(m, "N6", {});
    screenSaverAction = addCommand(m, Id::ScreenSaver);
    turnScreenOffAction = addCommand(m, Id::TurnScreenOff);
    planSeparator = addItem(m, "N3", {});
    planAction1 = addItem(m, "pm1", tr("Power Saver"), planGlyph(0));
    planAction2 = addItem(m, "pm2", tr("Balanced"), planGlyph(1));
    planAction3 = addItem(m, "pm3", tr("High Performance"), planGlyph(2));
    powerSettingsAction = addCommand(m, Id::PowerSettings);
    programMenuSeparator = addItem(m, "N1", {});
    programMenu = m->addMenu(tr("ZOL MENU"));
    programMenu->setObjectName(QStringLiteral("ZOLMENU1"));
    QMenu* z = programMenu;
    showHideWindowAction = addItem(z, "Showhidemainwindow2", tr("Show/hide main window"));
    QFont bold = showHideWindowAction->font();
    bold.setBold(true);
    showHideWindowAction->setFont(bold);
    z->setDefaultAction(showHideWindowAction);
    showHideCpuMeterAction = addItem(z, "ShowhideCPUmeter2", tr("Show/hide CPU meter"));
    screenshotMenu = z->addMenu(tr("Screenshot menu"));
    screenshotMenu->setObjectName(QStringLiteral("Screenshotmenu2"));
    QMenu* s = screenshotMenu;
    clipboardScreenshotAction =
        addItem(s, "SavescreenshottoclipboardnowPrintScreen1", tr("Save screenshot to clipboard now (PrintScreen)"));
    jpgScreenshotAction = addItem(s, "SaveJPGscreenshotnow1", tr("Save JPG screenshot now"));
    bmpScreenshotAction = addItem(s, "SaveBMPscreenshotnow1", tr("Save BMP screenshot now"));
    screenshotTimerSeparator = addItem(s, "N4", {});
    clipboardScreenshotTimerAction =
        addItem(s, "Savescreenshottoclipboardusingtimer1", tr("Save screenshot to clipboard using timer"));
    jpgScreenshotTimerAction = addItem(s, "SaveJPGscreenshotsusingtimer1", tr("Save JPG screenshot(s) using timer"));
    bmpScreenshotTimerAction = addItem(s, "SaveBMPscreenshotsusingtimer1", tr("Save BMP screenshot(s) using timer"));
    stopScreenshotTimerAction = addItem(s, "Stoptimer1", tr("Stop timer"));
    stopScreenshotTimerAction->setEnabled(false);
    timerAction = addItem(z, "imer1", tr("Timer"));
    configurationAction = addItem(z, "Configuration2", tr("Configuration"));
    helpSeparator = addItem(z, "N5", {});
    helpAction = addItem(z, "pmHelp1", tr("Help"));
    aboutAction = addItem(z, "About1", tr("About"));
    exitAction = addItem(z, "pmExit1", tr("Exit"));

    // The items of the other subsystems are connected where they are wired
    // in (app/trayprogram.cpp).
    onMenuItem(showHideWindowAction, [&b] { b.showHideWindowClick(); });
    onMenuItem(helpAction, [&b] { b.helpClick(); });
    onMenuItem(aboutAction, [&b] { b.aboutClick(); });
    onMenuItem(exitAction, [&b] { b.exitClick(); });
    planPanel->setMenuItems(planAction1, planAction2, planAction3);
}

void MainWindow::attachPowerDisplay(PowerDisplay& display) {
    display.attach(planPanel, batteryPanel);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The hint carries the time left, so it is refreshed each time the mouse
    // comes over the picture and again just before the tooltip shows.
    if (watched == timerButton && (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip))
        emit timerHintWanted();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::buildTray() {
    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setObjectName(QStringLiteral("Tray"));
    trayIcon->setIcon(zolBatImage(kImgCharge91to100));
    trayIcon->setToolTip(QStringLiteral("Quellwatt"));
    trayIcon->setContextMenu(powerMenu);
    m_trayClock.start();
    m_clickWait.setSingleShot(true);
    connect(&m_clickWait, &QTimer::timeout, this, [this] { m_logic.trayClickDue(); });
    connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            m_logic.trayActivated(m_trayClock.elapsed(), QGuiApplication::styleHints()->mouseDoubleClickInterval(),
                                  reason == QSystemTrayIcon::DoubleClick);
    });
    // Shown also when no notification area is there yet: the icon appears
    // once one starts.
    trayIcon->show();
}

void MainWindow::showWindow() {
    // A window the user minimised comes back as it was.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    // No taskbar button of its own: the tray icon is its place.
    if (!isVisible() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Qt's own connection: the state goes out before the map request.
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        platform::setSkipTaskbar(winId(), x11 ? static_cast<void*>(x11->connection()) : nullptr);
    }
    show();
    raise();
    // A dialog modal to the window (configuration, timer) stays in front of
    // it with the focus: the window takes no input while it is open.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    } else {
        activateWindow();
    }
}

void MainWindow::removePlanPanel() {
    if (m_planRemoved)
        return;
    m_planRemoved = true;
    delete planPanel;
    planPanel = nullptr;
    mainPanel->move(mainPanel->x(), mainPanel->y() - 165);
    setFixedSize(width(), height() - 165);
    // The separators around them stay.
    for (QAction** item : {&planAction1, &planAction2, &planAction3, &powerSettingsAction}) {
        delete *item;
        *item = nullptr;
    }
}

void MainWindow::loadPlanSkins() {
    if (planPanel)
        ::loadPlanSkins(*planPanel, QDir::current());
}

void MainWindow::loadLogoSkin() {
    if (logoPicture)
        ::loadLogoSkin(*logoPicture, QDir::current());
}

void MainWindow::showLogo(bool logo) {
    showBatteryPanel(m_strip, logo);
}

void MainWindow::setCpuMeterItemEnabled(bool enabled) {
    showHideCpuMeterAction->setEnabled(enabled);
}

// Wayland lets no client place its own windows (xdg-shell has no position):
// the compositor puts the window where it sees fit, and a move would only
// be ignored.
static bool compositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void MainWindow::placeWindow() {
    if (compositorPlacesWindows())
        return;
    QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    const QRect frame = frameGeometry();
    const QPoint at(area.x() + area.width() - frame.width() - 3, area.y() + area.height() - frame.height() - 3);
    if (m_placing && m_awaitedFrame) {
        m_askedPlaces << m_awaitedFrame->topLeft();
    } else {
        m_askedPlaces.clear();
        m_unplacedAt = geometry().topLeft();
    }
    m_awaitedFrame = QRect(at, frame.size());
    m_placing = true;
    move(at);
}

void MainWindow::popUpPowerMenu() {
    if (windowVisible()) {
        raise();
        activateWindow();
    }
    powerMenu->exec(QCursor::pos());
}

void MainWindow::showError(const QString& text) {
    messageBox(QMessageBox::Critical, text);
}

void MainWindow::showMessage(const QString& text) {
    messageBox(QMessageBox::NoIcon, text);
}

void MainWindow::openHelp(const QString& topic) {
    ::openHelp(topic);
}

QWidget* MainWindow::boxParent() {
    if (QWidget* dialog = QApplication::activeModalWidget())
        return dialog;
    return windowVisible() ? this : nullptr;
}

void MainWindow::showAbout() {
    AboutDialog about(boxParent());
    about.exec();
}

void MainWindow::setTrayImage(int index) {
    const QIcon icon = zolBatImage(index);
    if (!icon.isNull())
        trayIcon->setIcon(icon);
}

void MainWindow::setTrayHint(const QString& hint) {
    m_trayHint = hint;
    trayIcon->setToolTip(m_taskHint.isEmpty() ? hint : hint + u'\n' + m_taskHint);
}

void MainWindow::setTaskHint(const QString& hint) {
    m_taskHint = hint;
    setTrayHint(m_trayHint);
}

void MainWindow::showBalloon(const QString& title, const QString& text, int timeoutMs, BalloonKind kind) {
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const bool replace = replacesPrevious(kind, m_lastBalloon);
    m_lastBalloon = kind;
    m_notifications.notify(title.toStdString(), body.toStdString(), timeoutMs,
                           replace ? platform::Notifications::Replace::Previous
                                   : platform::Notifications::Replace::None);
}

void MainWindow::setTimerStatusVisible(bool visible) {
    timerStatusButton->setVisible(visible);
}

void MainWindow::setTimerHint(const QString& hint) {
    timerButton->setToolTip(hint);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_logic.closeQuery()) {
        event->ignore();
        return;
    }
    m_logic.windowClosed();
    event->accept();
    emit closed();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window manager's own moves while it maps and decorates the window
    // (to the place given by placeWindow, or where it was) are no drag to snap.
    if (!m_placing)
        m_awaitedFrame = frameGeometry();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Only the window system's moves say where the window is (a move of
    // our own is reported when the window is shown, before it is framed).
    if (compositorPlacesWindows() || !event->spontaneous())
        return;
    const QRect frame = frameGeometry();
    // A frame smaller than the window is the window manager's frame window
    // before it has framed the window (Qt measures that one while the
    // frame's extents are not written yet): it says nothing yet.
    if (frame.width() < width() || frame.height() < height())
        return;
    if (m_awaitedFrame) {
        // The place must count the frame as it ends up, or the window lands
        // off the work area: the window is placed again whenever its frame
        // is not the one the place was reckoned for. A busy window manager
        // reports its moves late: a report of where the window was before,
        // or of a place asked for before, is no drag, and the last place is
        // asked for again. This waits for no clock.
        const QRect awaited = *m_awaitedFrame;
        if (frame.size() != awaited.size()) {
            if (m_placing)
                placeWindow();
            else
                m_awaitedFrame = frame;
            return;
        }
        if (m_placing && frame != awaited &&
            (m_askedPlaces.contains(frame.topLeft()) || geometry().topLeft() == m_unplacedAt)) {
            move(awaited.topLeft());
            return;
        }
        m_awaitedFrame.reset();
        m_placing = false;
        m_askedPlaces.clear();
        if (frame == awaited)
            return;
    }
    if (m_snapping || !screen())
        return;
    const QPoint snapped = snapToEdges(frame, screen()->availableGeometry());
    if (snapped != frame.topLeft()) {
        m_snapping = true;
        move(snapped);
        m_snapping = false;
    }
}

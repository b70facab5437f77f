// SPDX-License-Identifier: GPL-3.0-or-later
// The main window offscreen: its components where the layout puts them, the
// power menu's items in order, each power item reaching its service (mock
// services on private buses), balloons as desktop notifications, and the
// tray program itself starting, staying up and ending through SIGTERM.

#include "app/aboutdialog.h"
#include "app/mainwindow.h"
#include "app/settingsini.h"
#include "app/settingsstore.h"
#include "mockbus.h"
#include "platform/battery.h"
#include "platform/linux/dbus/dbusconnection.h"
#include "platform/notifications.h"
#include "platform/powerprofiles.h"
#include "power/busnotifier.h"
#include "power/poweractions.h"
#include "power/ui/powerdisplay.h"
#include "tests/app/xdgtree.h"
#include "tests/support/accessiblenames.h"
#include "tests/support/hovertip.h"
#include "tests/support/notifysocket.h"
#include "tests/support/placement.h"
#include "tests/support/testrunner.h"
#include "tests/support/textcontrast.h"
#include "tests/support/translationscope.h"
#include "ui/picturewidgets.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

namespace {

const char* const kSeat = "/org/freedesktop/DisplayManager/Seat0";

// A window on the mock buses, its message boxes recorded, its battery and
// plans on null sources. Its actions are asked at the screen, as the tray
// program's menu asks them.
struct FormRig {
    FormRig()
        : session(platform::DBusConnection::openSession()), actions(makePowerActions({true, {}})),
          notifications(platform::makeNotifications(session.get())),
          form(MainWindow::Services{params, timerInfo, store, *actions, *notifications, [] { return 46015.5; },
                                    [this](const QString& commandLine) { started << commandLine; }}) {
        ownMessageBox = form.messageBox;
        form.messageBox = [this](QMessageBox::Icon, const QString& text) { boxes << text; };
        form.hasTray = true;
        display = std::make_unique<PowerDisplay>(params, form, std::make_unique<platform::NullBattery>(),
                                                 std::make_unique<platform::NullPowerProfiles>());
        form.attachPowerDisplay(*display);
    }

    XdgTree tree;
    SettingsStore store;
    Settings params;
    ScheduledTask timerInfo;
    std::unique_ptr<platform::DBusConnection> session;
    std::unique_ptr<PowerActions> actions;
    std::unique_ptr<platform::Notifications> notifications;
    QStringList boxes;
    // The window's own message boxes, which the rig answers instead.
    std::function<void(QMessageBox::Icon, const QString&)> ownMessageBox;
    QStringList started; // command lines run
    MainWindow form;
    std::unique_ptr<PowerDisplay> display;
};

// "name caption" of each item of a menu; a submenu by its menu's name.
QStringList items(const QMenu* menu) {
    QStringList list;
    for (const QAction* action : menu->actions()) {
        const QString name = action->menu() ? action->menu()->objectName() : action->objectName();
        list << (action->isSeparator() ? name : name + u' ' + action->text());
    }
    return list;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_bus = std::make_unique<MockBus>();
        QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->errorText()));
        qunsetenv("XDG_SEAT_PATH");
        qunsetenv("DISPLAY");
    }
    void cleanupTestCase() { m_bus.reset(); }
    void init() {
        for (const QString& mock : MockBus::allMocks())
            m_bus->clearCalls(mock);
        m_bus->clearCalls(QStringLiteral("displaymanager"), kSeat);
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("hint");
        QTest::newRow("panel_pp") << "panel_pp" << QRect(5, 5, 501, 156) << true << "";
        QTest::newRow("panel_main") << "panel_main" << QRect(5, 170, 501, 66) << true << "";
        QTest::newRow("panel_bat") << "panel_bat" << QRect(0, 5, 346, 56) << true << "";
        QTest::newRow("logopic") << "logopic" << QRect(0, 5, 346, 56) << false << "";
        QTest::newRow("img_config") << "img_config" << QRect(350, 10, 48, 48) << true << "Configuration";
        QTest::newRow("img_timer") << "img_timer" << QRect(402, 10, 48, 48) << true << "Timer";
        QTest::newRow("img_shutdown") << "img_shutdown" << QRect(453, 10, 48, 48) << true << "Power menu";
        QTest::newRow("img_timerstatus") << "img_timerstatus" << QRect(435, 40, 16, 16) << false
                                         << "Timer is active. Click HERE to stop it.";
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        QFETCH(QString, hint);
        FormRig rig;
        rig.form.logic().runStartup();
        rig.form.show();
        QCOMPARE(rig.form.windowTitle(), QStringLiteral("ZOL - Quellwatt"));
        QCOMPARE(rig.form.size(), QSize(511, 241));
        QVERIFY(rig.form.windowFlags() & Qt::Tool);
        QCOMPARE(rig.form.font().pixelSize(), 11);
        auto* widget = rig.form.findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(widget->isVisible(), visible);
        QCOMPARE(widget->toolTip(), hint);
        rig.form.hide();
    }

    // Every caption stands out from the white background, whatever the
    // desktop's colour scheme: a dark one does not turn it white on white.
    void textOnItsBackground_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light scheme") << false;
        QTest::newRow("dark scheme") << true;
    }
    void textOnItsBackground() {
        QFETCH(bool, dark);
        // Restored on every way out, a failed wait too: the later tests of
        // this program would otherwise run under the dark scheme.
        const auto restore = qScopeGuard([desktop = QApplication::palette()] { QApplication::setPalette(desktop); });
        if (dark)
            QApplication::setPalette(darkPalette());
        FormRig rig;
        rig.form.logic().runStartup();
        rig.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
        const QStringList faint = faintTexts(&rig.form);
        rig.form.hide();
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u'\n')));
    }

    // By keyboard alone: Tab goes round the plan pictures and the picture
    // buttons (the timer's status picture too while a task is pending), each
    // framed by a ring in the highlight colour, and Space presses it (the red
    // button opens the power menu).
    void keyboard_data() {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("no task") << false
                                 << QStringList{"img1", "img2", "img3", "img_config", "img_timer", "img_shutdown"};
        QTest::newRow("task pending") << true << QStringList{"img1",        "img2",      "img3",
                                                             "img_config",  "img_timer", "img_timerstatus",
                                                             "img_shutdown"};
    }
    void keyboard() {
        QFETCH(bool, pending);
        QFETCH(QStringList, order);
        FormRig rig;
        rig.form.logic().runStartup();
        rig.form.setTimerStatusVisible(pending);
        rig.form.show();
        rig.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rig.form));
        rig.form.findChild<QWidget*>(order.last())->setFocus(Qt::TabFocusReason);
        const QColor ring = rig.form.palette().color(QPalette::Highlight);
        QStringList reached;
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* picture = qobject_cast<PictureBox*>(QApplication::focusWidget());
            QVERIFY2(picture, qPrintable(QApplication::focusWidget()->objectName()));
            reached << picture->objectName();
            const QImage drawn = picture->grab().toImage();
            const QColor edge = drawn.pixelColor(1, drawn.height() / 2);
            QVERIFY2(qAbs(edge.red() - ring.red()) + qAbs(edge.green() - ring.green()) +
                             qAbs(edge.blue() - ring.blue()) <
                         30,
                     qPrintable(picture->objectName() + u' ' + edge.name()));
            QSignalSpy pressed(picture, &PictureBox::clicked);
            if (picture == rig.form.powerButton)
                QTimer::singleShot(0, rig.form.powerMenu, &QMenu::close);
            QSignalSpy menu(rig.form.powerMenu, &QMenu::aboutToShow);
            QTest::keyClick(picture, Qt::Key_Space);
            QCOMPARE(pressed.size(), 1);
            QCOMPARE(menu.size(), picture == rig.form.powerButton ? 1 : 0);
        }
        QCOMPARE(reached, order);
        rig.form.hide();
    }

    // The bottom right of the work area, 3 pixels from its edges.
    void placement() {
        FormRig rig;
        rig.form.logic().runStartup();
        const QRect area = rig.form.screen()->availableGeometry();
        QCOMPARE(rig.form.frameGeometry().bottomRight(), area.bottomRight() - QPoint(3, 3));
    }

    // A box opened while a dialog is open (the About link and what OK
    // reports, "Unable to register hotkey ...", of the configuration dialog)
    // is centred on that dialog; else on the window when it is shown, else
    // on the screen. Never on the window in its corner when that is not
    // what opened it.
    void boxesOverTheirOpener_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("dialogOpen");
        QTest::addColumn<bool>("windowShown");
        QTest::addColumn<QString>("over");
        for (const char* box : {"about", "message"}) {
            const QByteArray name(box);
            QTest::newRow(name + ", from a dialog, window shown") << box << true << true << "dialog";
            QTest::newRow(name + ", from a dialog, window hidden") << box << true << false << "dialog";
            QTest::newRow(name + ", window shown") << box << false << true << "window";
            QTest::newRow(name + ", window hidden") << box << false << false << "screen";
        }
    }
    void boxesOverTheirOpener() {
        QFETCH(QString, box);
        QFETCH(bool, dialogOpen);
        QFETCH(bool, windowShown);
        QFETCH(QString, over);
        FormRig rig;
        rig.form.logic().runStartup(); // placed at the bottom right, hidden
        if (windowShown)
            rig.form.showWindow();
        const QRect area = rig.form.screen()->availableGeometry();
        QDialog opener;
        opener.setWindowTitle(QStringLiteral("ZOL Configuration"));
        opener.resize(300, 200);
        opener.move(area.topLeft() + QPoint(30, 30));

        // The box as it shows, then closed.
        QRect seen;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == &opener || !modal->isVisible())
                return;
            seen = modal->geometry();
            modal->close();
        });
        watch.start();
        const auto open = [&] {
            if (box == QLatin1String("about"))
                rig.form.showAbout();
            else
                rig.ownMessageBox(QMessageBox::NoIcon, QStringLiteral("Unable to register hotkey Lock"));
        };
        if (dialogOpen) {
            QTimer::singleShot(0, &opener, [&] {
                QTRY_VERIFY(opener.isVisible());
                open();
                opener.accept();
            });
            opener.exec();
        } else {
            open();
        }
        const QPoint centre = over == QLatin1String("dialog")   ? opener.geometry().center()
                              : over == QLatin1String("window") ? rig.form.geometry().center()
                                                                : area.center();
        QVERIFY2(notCentredOn(seen, centre).isEmpty(), qPrintable(notCentredOn(seen, centre)));
        rig.form.hide();
    }

    // The main window, a tool window the user seldom activates, shows the
    // timer's hint (the time left) when the mouse rests on the picture.
    void timerHintWithoutActivation() {
        FormRig rig;
        rig.form.logic().runStartup();
        rig.form.showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
        int asked = 0;
        connect(&rig.form, &MainWindow::timerHintWanted, &rig.form, [&] {
            ++asked;
            rig.form.setTimerHint(QStringLiteral("0 hours, 1 minute, 5 seconds left"));
        });
        QCOMPARE(hintShownOnHover(rig.form.timerButton), QStringLiteral("0 hours, 1 minute, 5 seconds left"));
        QVERIFY(asked > 0);
        rig.form.hide();
    }

    // In the user's language: the menus, and every label of the window (of
    // fixed sizes) whole.
    void inTheUsersLanguage_data() {
        QTest::addColumn<QByteArray>("locale"); // LANG
        QTest::addColumn<QStringList>("power");
        QTest::addColumn<QStringList>("program");
        QTest::newRow("German") << QByteArray("de_DE.UTF-8")
                                << QStringList{"Herunterfahren", "Neu starten", "Bereitschaft", "Ruhezustand",
                                               "Erweitert"}
                                << QStringList{"Hauptfenster zeigen/verbergen",
                                               "CPU-Anzeige zeigen/verbergen",
                                               "Bildschirmfotos",
                                               "Zeitgeber",
                                               "Einstellungen",
                                               "",
                                               "Hilfe",
                                               "Über",
                                               "Beenden"};
        QTest::newRow("French") << QByteArray("fr_FR.UTF-8")
                                << QStringList{"Éteindre", "Redémarrer", "Mettre en veille", "Hiberner", "Avancé"}
                                << QStringList{"Afficher/masquer la fenêtre principale",
                                               "Afficher/masquer l'indicateur du processeur",
                                               "Captures d'écran",
                                               "Minuteur",
                                               "Configuration",
                                               "",
                                               "Aide",
                                               "À propos",
                                               "Quitter"};
        QTest::newRow("C") << QByteArray("C.UTF-8")
                           << QStringList{"Shutdown", "Restart", "Sleep", "Hibernate", "Advanced"}
                           << QStringList{"Show/hide main window",
                                          "Show/hide CPU meter",
                                          "Screenshot menu",
                                          "Timer",
                                          "Configuration",
                                          "",
                                          "Help",
                                          "About",
                                          "Exit"};
    }
    void inTheUsersLanguage() {
        QFETCH(QByteArray, locale);
        QFETCH(QStringList, power);
        QFETCH(QStringList, program);
        TranslationScope language({{"LANG", locale}});
        FormRig rig;
        rig.form.logic().runStartup();
        rig.form.show();
        QStringList powerItems;
        for (const QAction* action : rig.form.powerMenu->actions().mid(0, power.size()))
            powerItems << action->text();
        QCOMPARE(powerItems, power);
        QStringList programItems;
        for (const QAction* action : rig.form.programMenu->actions())
            programItems << action->text();
        QCOMPARE(programItems, program);
        for (const QLabel* label : rig.form.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->wordWrap())
                continue;
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needed <= label->contentsRect().width(),
                     qPrintable(label->objectName() + u' ' + label->text() +
                                QStringLiteral(": %1 > %2").arg(needed).arg(label->contentsRect().width())));
        }
        rig.form.hide();
    }

    void menu() {
        FormRig rig;
        const MainWindow& f = rig.form;
        QCOMPARE(items(f.powerMenu),
                 QStringList({"Shutdown1 Shutdown", "Restart1 Restart", "Sleep1 Sleep", "Hibernate1 Hibernate",
                              "Advanced1 Advanced", "N2", "Logoff1 Logoff", "Lockworkstation1 Lock Workstation",
                              "Switchuser1 Switch User", "N6", "Runscreensavernow1 Run Screensaver",
                              "urnscreenoff1 Turn Screen Off", "N3", "pm1 Power Saver", "pm2 Balanced",
                              "pm3 High Performance", "pm_cpl -> Power Settings", "N1", "ZOLMENU1 ZOL MENU"}));
        QCOMPARE(items(f.advancedMenu),
                 QStringList({"ForceShutDown1 Force Shutdown", "ForceRestart1 Force Restart",
                              "ForceLogoff1 Force Logoff", "Disableemergencyshutdown1 Abort Emergency Shutdown"}));
        QCOMPARE(items(f.programMenu),
                 QStringList({"Showhidemainwindow2 Show/hide main window", "ShowhideCPUmeter2 Show/hide CPU meter",
                              "Screenshotmenu2 Screenshot menu", "imer1 Timer", "Configuration2 Configuration", "N5",
                              "pmHelp1 Help", "About1 About", "pmExit1 Exit"}));
        QCOMPARE(items(f.screenshotMenu).size(), 8);
        QVERIFY(!f.stopScreenshotTimerAction->isEnabled());
        QCOMPARE(f.programMenu->defaultAction(), f.showHideWindowAction);
        QVERIFY(f.showHideWindowAction->font().bold());
        for (QAction* item : {f.shutdownAction, f.sleepAction, f.switchUserAction, f.screenSaverAction, f.planAction1,
                              f.powerSettingsAction})
            QVERIFY2(!item->icon().isNull(), qPrintable(item->objectName()));
        QCOMPARE(f.trayIcon->contextMenu(), f.powerMenu);
    }

    // Each power item reaches its service with the exact request.
    void powerItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("mock");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("call");
        QTest::newRow("Shutdown") << "Shutdown1"
                                  << "logind"
                                  << ""
                                  << "PowerOff [true]";
        QTest::newRow("Restart") << "Restart1"
                                 << "logind"
                                 << ""
                                 << "Reboot [true]";
        QTest::newRow("Sleep") << "Sleep1"
                               << "logind"
                               << ""
                               << "Suspend [true]";
        QTest::newRow("Hibernate") << "Hibernate1"
                                   << "logind"
                                   << ""
                                   << "Hibernate [true]";
        QTest::newRow("Force Shutdown") << "ForceShutDown1"
                                        << "logind"
                                        << ""
                                        << "PowerOff [true]";
        QTest::newRow("Force Restart") << "ForceRestart1"
                                       << "logind"
                                       << ""
                                       << "Reboot [true]";
        QTest::newRow("Force Logoff") << "ForceLogoff1"
                                      << "sessionmanager"
                                      << ""
                                      << "Logout [2]";
        QTest::newRow("Abort Emergency Shutdown") << "Disableemergencyshutdown1"
                                                  << "logind"
                                                  << ""
                                                  << "CancelScheduledShutdown []";
        QTest::newRow("Logoff") << "Logoff1"
                                << "sessionmanager"
                                << ""
                                << "Logout [1]";
        QTest::newRow("Lock Workstation") << "Lockworkstation1"
                                          << "logind"
                                          << ""
                                          << "LockSession [\"auto\"]";
        QTest::newRow("Switch User") << "Switchuser1"
                                     << "displaymanager" << kSeat << "SwitchToGreeter []";
        QTest::newRow("Run Screensaver") << "Runscreensavernow1"
                                         << "screensaver"
                                         << ""
                                         << "SetActive [true]";
    }
    void powerItems() {
        QFETCH(QString, item);
        QFETCH(QString, mock);
        QFETCH(QString, path);
        QFETCH(QString, call);
        FormRig rig;
        auto* action = rig.form.findChild<QAction*>(item);
        QVERIFY(action);
        action->trigger();
        QTRY_COMPARE(m_bus->calls(mock, path), QStringList{call});
        QVERIFY(rig.boxes.isEmpty());
    }

    // No screen saver answers: the plain message.
    void noScreenSaver() {
        QVERIFY(m_bus->stopMock(QStringLiteral("screensaver")));
        FormRig rig;
        rig.form.screenSaverAction->trigger();
        QTRY_COMPARE(rig.boxes, QStringList{"Active screensaver was not specified!"});
        QVERIFY(m_bus->startMock(QStringLiteral("screensaver")));
    }

    // pp_disable: no plan panel, the window 165 pixels shorter, no plan items.
    void plansRemoved() {
        FormRig rig;
        Settings p;
        ScheduledTask t;
        defaultParams(p, t, 1.0);
        p.pp_disable = true;
        QVERIFY(rig.store.saveSettings(p, t));
        rig.form.logic().runStartup();
        QVERIFY(!rig.form.findChild<QWidget*>(QStringLiteral("panel_pp")));
        QCOMPARE(rig.form.size(), QSize(511, 76));
        QCOMPARE(rig.form.mainPanel->geometry(), QRect(5, 5, 501, 66));
        for (const char* gone : {"pm1", "pm2", "pm3", "pm_cpl"})
            QVERIFY(!rig.form.findChild<QAction*>(QString::fromLatin1(gone)));
        QVERIFY(rig.form.planSeparator->isSeparator() && rig.form.programMenuSeparator->isSeparator());
    }

    // Close hides while the session goes on; Exit closes and saves.
    void closeAndExit() {
        FormRig rig;
        rig.form.logic().runStartup();
        QSignalSpy closed(&rig.form, &MainWindow::closed);
        rig.form.show();
        QVERIFY(!rig.form.close());
        QVERIFY(!rig.form.isVisible());
        QCOMPARE(closed.size(), 0);
        rig.params.pp_2 = QStringLiteral("At exit");
        rig.form.exitAction->trigger();
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(QSettings(rig.tree.userFile(), QSettings::NativeFormat).value("pp_2").toString(),
                 QStringLiteral("At exit"));
    }

    // A window the user minimised counts as out of sight: the tray click and
    // "Show/hide main window" bring it back instead of hiding it.
    void minimisedComesBack() {
        FormRig rig;
        rig.form.logic().runStartup();
        rig.form.logic().showMainWindow();
        rig.form.showMinimized();
        QVERIFY(rig.form.isMinimized());
        rig.form.logic().trayClick();
        QVERIFY(rig.form.isVisible());
        QVERIFY(!rig.form.isMinimized());
        rig.form.showMinimized();
        rig.form.showHideWindowAction->trigger();
        QTRY_VERIFY(!rig.form.isMinimized());
        QVERIFY(rig.form.isVisible());
        rig.form.logic().trayClick();
        QVERIFY(!rig.form.isVisible());
    }

    // A tray that reports clicks only (StatusNotifierItem): two within the
    // double-click interval start the tray command and leave the window
    // hidden; one alone shows the window once the interval is over.
    void trayDoubleClickFromClicks() {
        FormRig rig;
        rig.form.logic().runStartup();
        rig.params.misc_traycommandline = QStringLiteral("zol lockworkstation");
        emit rig.form.trayIcon->activated(QSystemTrayIcon::Trigger);
        emit rig.form.trayIcon->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(rig.started, QStringList{"zol lockworkstation"});
        emit rig.form.trayIcon->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!rig.form.isVisible());
        QTRY_VERIFY(rig.form.isVisible());
        QCOMPARE(rig.started.size(), 1);
        rig.form.hide();
    }

    // Balloons are desktop notifications; CR LF becomes a line break and the
    // text is escaped for a service that reads markup.
    void balloon() {
        FormRig rig;
        rig.form.showBalloon(QStringLiteral("ZOL Timer"), QStringLiteral("zol shutdown\r\na < b & c"), 5000);
        QTRY_COMPARE(m_bus->calls(QStringLiteral("notification_daemon")).filter("Notify").size(), 1);
        const QString call = m_bus->calls(QStringLiteral("notification_daemon")).filter("Notify").first();
        QCOMPARE(call,
                 QStringLiteral("Notify [\"Quellwatt\", 0, \"quellwatt\", \"ZOL Timer\", "
                                "\"zol shutdown\\na &lt; b &amp; c\", [], {\"desktop-entry\": \"quellwatt\"}, 5000]"));
    }

    // The execution balloon that follows the cpuidle handler's takes its
    // place (one task's run, one notification); other balloons stand alone.
    // The balloons' kinds decide, not their titles.
    void balloonReplaces_data() {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("kinds");    // per balloon: its BalloonKind
        QTest::addColumn<QList<int>>("replaces"); // per balloon: the index of the one it replaces, or -1
        const QString idle = QStringLiteral("ZOL Timer execution (cpuidle handler).");
        const QString execution = QStringLiteral("ZOL Timer execution.");
        const int plain = int(BalloonKind::Plain);
        const int released = int(BalloonKind::TaskReleased);
        const int run = int(BalloonKind::TaskRun);
        QTest::newRow("idle, then execution")
            << QStringList{idle, execution} << QList<int>{released, run} << QList<int>{-1, 0};
        QTest::newRow("execution alone") << QStringList{execution, execution} << QList<int>{run, run}
                                         << QList<int>{-1, -1};
        QTest::newRow("another balloon between")
            << QStringList{idle, QStringLiteral("ZOL Timer expired and won't run!"), execution}
            << QList<int>{released, plain, run} << QList<int>{-1, -1, -1};
        QTest::newRow("the titles alone")
            << QStringList{idle, execution} << QList<int>{plain, plain} << QList<int>{-1, -1};
    }
    void balloonReplaces() {
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, kinds);
        QFETCH(QList<int>, replaces);
        FormRig rig;
        BusNotifier pump(*rig.session);
        // The mock numbers notifications in order: the next one gets first + 1.
        const QString answer = m_bus->call(MockBus::Bus::Session, QStringLiteral("org.freedesktop.Notifications"),
                                           QStringLiteral("/org/freedesktop/Notifications"),
                                           QStringLiteral("org.freedesktop.Notifications.Notify"),
                                           QStringLiteral("('x', 0, '', 'x', 'x', @as [], @a{sv} {}, 1)"));
        const int first = QRegularExpression(QStringLiteral("uint32 (\\d+)")).match(answer).captured(1).toInt();
        QVERIFY2(first > 0, qPrintable(answer));
        m_bus->clearCalls(QStringLiteral("notification_daemon"));
        for (int k = 0; k < titles.size(); ++k)
            rig.form.showBalloon(titles[k], QStringLiteral("zol shutdown"), 3000, BalloonKind(kinds[k]));
        QStringList calls;
        QTRY_COMPARE((calls = m_bus->calls(QStringLiteral("notification_daemon")).filter("Notify")).size(),
                     titles.size());
        int id = first;
        QList<int> ids; // the id each balloon was given
        for (int k = 0; k < titles.size(); ++k) {
            const int replaced = calls[k].section(u',', 1, 1).trimmed().toInt();
            QCOMPARE(replaced, replaces[k] < 0 ? 0 : ids[replaces[k]]);
            ids << (replaced ? replaced : ++id);
        }
    }

    void trayImage() {
        FormRig rig;
        const qint64 before = rig.form.trayIcon->icon().cacheKey();
        rig.form.setTrayImage(3);
        QVERIFY(rig.form.trayIcon->icon().cacheKey() != before);
        rig.form.setTrayHint(QStringLiteral("AC power"));
        QCOMPARE(rig.form.trayIcon->toolTip(), QStringLiteral("AC power"));
        rig.form.setTimerStatusVisible(true);
        rig.form.show();
        QVERIFY(rig.form.timerStatusButton->isVisible());
        rig.form.hide();
    }

    void about() {
        AboutDialog about;
        QCOMPARE(about.nameLabel->text(), QStringLiteral("<b>Quellwatt</b>"));
        QVERIFY(about.versionLabel->text().endsWith(programVersion()));
        QVERIFY(!programVersion().isEmpty());
        QVERIFY(!about.descriptionLabel->text().isEmpty());
        QVERIFY(about.licenseLabel->text().contains(u"GPL-3.0-or-later"));
        about.show();
        // The wrapped description and licence show whole.
        for (const QLabel* label : {about.descriptionLabel, about.licenseLabel})
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
        about.closeButton->click();
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    // With a screen reader: the picture buttons are buttons named by their
    // hints, the plan pictures by their plans, the menu items by their
    // captions; the battery strip or the logo, a task pending or not.
    void controlsAreNamed_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "main window";
        QTest::newRow("task pending, logo shown") << "pending";
        QTest::newRow("power menu") << "power menu";
        QTest::newRow("About box") << "about";
    }
    void controlsAreNamed() {
        QFETCH(QString, window);
        FormRig rig;
        rig.form.logic().runStartup();
        if (window == QLatin1String("about")) {
            AboutDialog about;
            about.show();
            VERIFY_CONTROLS_NAMED(&about);
            return;
        }
        if (window == QLatin1String("power menu")) {
            VERIFY_CONTROLS_NAMED(rig.form.powerMenu);
            return;
        }
        if (window == QLatin1String("pending")) {
            rig.form.setTimerStatusVisible(true);
            rig.form.setTimerHint(QStringLiteral("Timer scheduled to 10.06.2026 12:00:00 (01:00:00 left)"));
            rig.form.showLogo(true);
        }
        rig.form.show();
        VERIFY_CONTROLS_NAMED(&rig.form);
        rig.form.hide();
    }

    void snapping_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("snapped");
        const QRect area(0, 0, 1000, 800);
        QTest::newRow("near the left and top") << QRect(8, 6, 100, 50) << QPoint(0, 0);
        QTest::newRow("near the right and bottom") << QRect(895, 745, 100, 50) << QPoint(900, 750);
        QTest::newRow("far from every edge") << QRect(300, 300, 100, 50) << QPoint(300, 300);
        QTest::newRow("just outside the distance") << QRect(11, 300, 100, 50) << QPoint(11, 300);
    }
    void snapping() {
        QFETCH(QRect, frame);
        QFETCH(QPoint, snapped);
        QCOMPARE(snapToEdges(frame, QRect(0, 0, 1000, 800)), snapped);
    }

    // The tray program itself: it starts against the mock buses, shows its
    // window (offscreen there is no tray) with the no-tray notification,
    // stays up, and SIGTERM ends it through the exit path, which saves. With
    // a bad value it stays up in its error box, and SIGTERM still ends it,
    // saving the other values.
    void trayProgram_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("first start") << QByteArray();
        QTest::newRow("a bad value") << QByteArray("[General]\nidle_maxcpu=lots\npp_3=Mine\n");
    }
    void trayProgram() {
        QFETCH(QByteArray, settings);
        XdgTree tree;
        if (!settings.isEmpty()) {
            QDir().mkpath(QFileInfo(tree.userFile()).path());
            QFile file(tree.userFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        QTemporaryDir runtime;
        QProcess zol;
        NotifySocket manager;
        QVERIFY(manager.isOpen());
        startTrayProgram(zol, tree, runtime, &manager);
        QVERIFY(zol.waitForStarted());
        if (settings.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(
                m_bus->calls(QStringLiteral("notification_daemon")).filter("No notification area").size(), 1, 15000);
        // Up: its start-up is done, or it waits in its error box.
        QTRY_COMPARE_WITH_TIMEOUT(manager.times("READY=1"), 1, 15000);
        QCOMPARE(zol.state(), QProcess::Running);
        zol.terminate();
        QVERIFY(zol.waitForFinished(10000));
        QCOMPARE(zol.exitStatus(), QProcess::NormalExit);
        QCOMPARE(zol.exitCode(), 0);
        const QSettings saved(tree.userFile(), QSettings::NativeFormat);
        QCOMPARE(saved.value("idle_maxcpu").toString(), QStringLiteral("5"));
        QCOMPARE(saved.value("pp_3").toString(),
                 settings.isEmpty() ? QStringLiteral("High Performance") : QStringLiteral("Mine"));
    }

    // SIGTERM while the remote server's connections hold every descriptor
    // the program may open: the way out still saves the settings.
    void sigtermAtTheOpenFileLimit() {
        XdgTree tree;
        QTcpServer probe; // a free port for the server
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        {
            Settings params;
            ScheduledTask task;
            defaultParams(params, task, 46000.0);
            params.web_auto = true;
            params.web_port = QString::number(port);
            // Chosen, so that the start saves nothing before the way out.
            params.web_pass = QStringLiteral("chosen");
            QVERIFY(SettingsStore().saveSettings(params, task));
            QFile file(tree.userFile());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray content = file.readAll();
            file.close();
            content.replace("ss_pretime=1000\n", ""); // what the save at the end writes back
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }

        constexpr rlim_t kLimit = 96;
        QTemporaryDir runtime;
        QProcess zol;
        zol.setChildProcessModifier([] {
            const struct rlimit limit = {kLimit, kLimit};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        startTrayProgram(zol, tree, runtime);
        QVERIFY(zol.waitForStarted());
        const QString descriptors = QStringLiteral("/proc/%1/fd").arg(zol.processId());
        const auto opened = [&] { return QDir(descriptors).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(); };

        QList<QTcpSocket*> clients;
        const auto connectAll = [&] {
            while (clients.size() < int(kLimit) + 20) {
                auto* client = new QTcpSocket(this);
                client->connectToHost(QHostAddress::LocalHost, port);
                clients.append(client);
            }
        };
        const auto listening = [port] {
            QTcpSocket test;
            test.connectToHost(QHostAddress::LocalHost, port);
            return test.waitForConnected(200);
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 15000);
        connectAll();
        QTRY_VERIFY_WITH_TIMEOUT(opened() >= int(kLimit) - 1, 15000);
        zol.terminate();
        QVERIFY(zol.waitForFinished(10000));
        qDeleteAll(clients);
        QCOMPARE(zol.exitStatus(), QProcess::NormalExit);
        QFile written(tree.userFile());
        QVERIFY(written.open(QIODevice::ReadOnly));
        const IniValues saved = IniValues::parse(written.readAll());
        QCOMPARE(saved.value(QStringLiteral("ss_pretime")).toString(), QStringLiteral("1000"));
        QCOMPARE(saved.value(QStringLiteral("web_port")).toString(), QString::number(port));
    }

private:
    // build/zol as the tray program in `tree`, offscreen, on the mock buses.
    void startTrayProgram(QProcess& zol, const XdgTree& tree, const QTemporaryDir& runtime,
                          const NotifySocket* manager = nullptr) {
        QProcessEnvironment environment = tree.programEnvironment(m_bus->environment(), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (manager)
            manager->addTo(environment);
        zol.setProcessEnvironment(environment);
        zol.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        zol.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zol"), {});
    }

    std::unique_ptr<MockBus> m_bus;
};

static RegisterTest<TestMainWindow> registered;

#include "tst_mainwindow.moc"

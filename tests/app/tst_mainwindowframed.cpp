// SPDX-License-Identifier: GPL-3.0-or-later
// The tray program's window on a real X server with a window manager that
// frames it (openbox), no tray: placed at the bottom right of the work area
// with its frame; no taskbar button; window titles as the program writes
// them; minimised or closed, a second start of the program brings it back;
// the program's icon on its windows, also beside an XEmbed tray; on a
// StatusNotifierItem tray, two clicks make a double click; the About box
// drawn on the screen over the window or dialog that opened it.

#include "app/settingsstore.h"
#include "childguard.h"
#include "mockbus.h"
#include "tests/app/xdgtree.h"
#include "tests/support/testrunner.h"
#include "xtools.h"
#include "xvfb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

int field(const QString& text, const QString& name) {
    const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral(":\\s*(-?\\d+)"));
    return line.match(text).captured(1).toInt();
}

// The program's icon as the window carries it: the sizes in _NET_WM_ICON.
QStringList iconSizes(const QProcessEnvironment& display, const QString& window) {
    const QString text = xTool(display, QStringLiteral("xprop"), {"-id", window, "_NET_WM_ICON"});
    QStringList sizes;
    const QRegularExpression size(QStringLiteral("Icon \\((\\d+ x \\d+)\\)"));
    for (auto it = size.globalMatch(text); it.hasNext();)
        sizes << it.next().captured(1);
    return sizes;
}

const QStringList kIconSizes{"16 x 16", "32 x 32", "64 x 64", "128 x 128"};

// The first window whose whole title is `title`.
QString findWindow(const QProcessEnvironment& display, const QString& title) {
    return xTool(display, QStringLiteral("xdotool"),
                 {"search", "--name", QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')})
        .section(u'\n', 0, 0);
}

// _NET_FRAME_EXTENTS of the window: left, right, top, bottom; empty until
// the window manager has framed it.
QList<int> frameExtents(const QProcessEnvironment& display, const QString& window) {
    const QString text = xTool(display, QStringLiteral("xprop"), {"-id", window, "_NET_FRAME_EXTENTS"});
    QList<int> numbers;
    if (text.contains(u'='))
        for (const QString& number : text.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
            numbers << number.trimmed().toInt();
    return numbers;
}

// The bottom right corner of the window with its frame, one past its last pixel.
QPoint frameCorner(const QProcessEnvironment& display, const QString& window, const QList<int>& extents) {
    const QString info = xTool(display, QStringLiteral("xwininfo"), {"-id", window});
    return QPoint(
        field(info, QStringLiteral("Absolute upper-left X")) + field(info, QStringLiteral("Width")) + extents[1],
        field(info, QStringLiteral("Absolute upper-left Y")) + field(info, QStringLiteral("Height")) + extents[3]);
}

// The top left corner of the window with its frame.
QPoint frameOrigin(const QProcessEnvironment& display, const QString& window, const QList<int>& extents) {
    const QString info = xTool(display, QStringLiteral("xwininfo"), {"-id", window});
    return QPoint(field(info, QStringLiteral("Absolute upper-left X")) - extents[0],
                  field(info, QStringLiteral("Absolute upper-left Y")) - extents[2]);
}

QString xProperty(const QProcessEnvironment& display, const QString& window, const QString& name) {
    return xTool(display, QStringLiteral("xprop"), {"-id", window, name});
}

// "Normal" or "Iconic" (ICCCM WM_STATE), with the map state: what the user sees.
QString seen(const QProcessEnvironment& display, const QString& window) {
    const QString state = xProperty(display, window, QStringLiteral("WM_STATE"));
    const QString map = xTool(display, QStringLiteral("xwininfo"), {"-id", window});
    QString text = state.contains(QStringLiteral("Iconic")) ? QStringLiteral("Iconic") : QStringLiteral("Normal");
    return text +
           (map.contains(QStringLiteral("IsViewable")) ? QStringLiteral(" viewable") : QStringLiteral(" unmapped"));
}

// Why `pixels` (of a box on the screen) show no drawn box; empty when they
// do: one colour other than black, the background, covers most of them and
// others, the text and the pictures, a good part.
QString notDrawn(const QList<quint32>& pixels) {
    if (pixels.isEmpty())
        return QStringLiteral("the screen could not be read");
    QHash<quint32, qsizetype> counts;
    for (const quint32 pixel : pixels)
        ++counts[pixel];
    quint32 background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    const double share = double(counts.value(background)) / double(pixels.size());
    if (background == 0 || share < 0.5 || share > 0.97)
        return QStringLiteral("%1 % of the box is #%2, the most common colour (%3 colours)")
            .arg(qRound(share * 100))
            .arg(background, 6, 16, QLatin1Char('0'))
            .arg(counts.size());
    return {};
}

} // namespace

class TestMainWindowFramed : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        for (const char* tool : {"openbox", "xdotool", "xprop", "xwininfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));
        m_bus = std::make_unique<MockBus>();
        QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->errorText()));
        m_x = std::make_unique<XvfbServer>(1024, 768);
        QVERIFY2(m_x->isRunning(), qPrintable(m_x->errorText()));
        m_display = m_x->environment();
        m_wm = std::make_unique<WindowManager>(m_display);
        QVERIFY2(m_wm->isRunning(), qPrintable(m_wm->errorText()));
    }
    void cleanupTestCase() {
        m_wm.reset();
        m_x.reset();
        m_bus.reset();
    }
    void init() {
        m_tree = std::make_unique<XdgTree>();
        m_runtime = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        for (auto& zol : m_started) {
            zol->terminate();
            zol->waitForFinished(10000);
        }
        m_started.clear();
        if (m_trayer) {
            m_trayer->terminate();
            m_trayer->waitForFinished(10000);
            m_trayer.reset();
        }
        if (m_watcher)
            m_bus->stopMock(QStringLiteral("statusnotifierwatcher"));
        m_watcher = false;
        m_iconCentre.clear();
        m_sinceClick.invalidate();
        // Gone before the next test's tree is made: the environment it set
        // goes back first.
        m_runtime.reset();
        m_tree.reset();
    }

    void placedWithItsFrame() {
        // No notification area on this desktop: the window shows at start.
        QVERIFY(startZol());
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = findWindow(m_display, QStringLiteral("ZOL - Quellwatt"))).isEmpty(), 15000);
        QList<int> extents; // left, right, top, bottom
        QTRY_COMPARE_WITH_TIMEOUT((extents = frameExtents(m_display, window)).size(), 4, 15000);
        QVERIFY2(extents[2] > 0, "openbox gives the window a title bar");

        // The frame's bottom right corner 3 pixels from the screen's (the
        // work area, as nothing reserves a part of the screen here).
        QTRY_COMPARE_WITH_TIMEOUT(frameCorner(m_display, window, extents), QPoint(1024 - 3, 768 - 3), 5000);

        // Placed, the window snaps: its frame moved 5 pixels from the top left
        // corner (xdotool moves the window inside it) goes flush against both edges.
        xTool(m_display, QStringLiteral("xdotool"),
              {"windowmove", window, QString::number(extents[0] + 5), QString::number(extents[2] + 5)});
        QTRY_COMPARE_WITH_TIMEOUT(frameOrigin(m_display, window, extents), QPoint(0, 0), 15000);
    }

    // No taskbar button of its own, the tray program's window class, and
    // titles exactly as the program writes them (the timer dialog's here).
    void desktopHints() {
        QVERIFY(startZol());
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = findWindow(m_display, QStringLiteral("ZOL - Quellwatt"))).isEmpty(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(seen(m_display, window) == QStringLiteral("Normal viewable"), 15000);
        QVERIFY(xProperty(m_display, window, QStringLiteral("_NET_WM_STATE")).contains("_NET_WM_STATE_SKIP_TASKBAR"));
        QVERIFY(xProperty(m_display, window, QStringLiteral("WM_CLASS"))
                    .contains(QStringLiteral("\"zol\", \"Quellwatt\"")));
        QCOMPARE(iconSizes(m_display, window), kIconSizes);

        // timerButton: 48 x 48 at 402,10 in mainPanel at 5,170.
        xTool(m_display, QStringLiteral("xdotool"), {"mousemove", "--window", window, "431", "204", "click", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(!findWindow(m_display, QStringLiteral("ZOL Timer Configuration")).isEmpty(), 15000);
    }

    // Minimised, or closed where no tray icon could bring it back: a second
    // start of the program shows the window again (with its states) and ends.
    void secondStartBringsWindowBack() {
        QVERIFY(startZol());
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = findWindow(m_display, QStringLiteral("ZOL - Quellwatt"))).isEmpty(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(seen(m_display, window) == QStringLiteral("Normal viewable"), 15000);

        xTool(m_display, QStringLiteral("xdotool"), {"windowminimize", window});
        QTRY_COMPARE_WITH_TIMEOUT(seen(m_display, window), QStringLiteral("Iconic unmapped"), 15000);
        QCOMPARE(secondStart(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(seen(m_display, window), QStringLiteral("Normal viewable"), 15000);

        // openbox's Alt+F4 asks the window to close: it hides. The keys go to
        // the active window, so the window is made that first (asked again
        // while it is not: a busy window manager may pass over a request).
        QTRY_VERIFY_WITH_TIMEOUT((xTool(m_display, QStringLiteral("xdotool"), {"windowactivate", window}),
                                  xTool(m_display, QStringLiteral("xdotool"), {"getactivewindow"}).trimmed() == window),
                                 15000);
        xTool(m_display, QStringLiteral("xdotool"), {"key", "alt+F4"});
        QTRY_COMPARE_WITH_TIMEOUT(seen(m_display, window), QStringLiteral("Normal unmapped"), 15000);
        QCOMPARE(secondStart(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(seen(m_display, window), QStringLiteral("Normal viewable"), 15000);
        QVERIFY(xProperty(m_display, window, QStringLiteral("_NET_WM_STATE")).contains("_NET_WM_STATE_SKIP_TASKBAR"));
        QCOMPARE(m_started.front()->state(), QProcess::Running);
    }

    // On an XEmbed tray (trayer) the window is hidden at start, with the
    // icon in the tray; shown, it carries the program's icon as where no
    // tray is.
    void iconOnAnXEmbedTray() {
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            QSKIP("trayer is not installed");
        startTrayer();
        QVERIFY(startZol());
        // The tray icon's window: the program's only one while the main
        // window has not been shown.
        QTRY_VERIFY_WITH_TIMEOUT(
            !xTool(m_display, QStringLiteral("xdotool"), {"search", "--class", "Quellwatt"}).trimmed().isEmpty(),
            15000);
        QVERIFY(findWindow(m_display, QStringLiteral("ZOL - Quellwatt")).isEmpty());

        QCOMPARE(secondStart(), 0);
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = findWindow(m_display, QStringLiteral("ZOL - Quellwatt"))).isEmpty() &&
                                     seen(m_display, window) == QStringLiteral("Normal viewable"),
                                 15000);
        QCOMPARE(iconSizes(m_display, window), kIconSizes);

        // The timer dialog, made later, carries it too.
        xTool(m_display, QStringLiteral("xdotool"), {"mousemove", "--window", window, "431", "204", "click", "1"});
        QString dialog;
        QTRY_VERIFY_WITH_TIMEOUT(!(dialog = findWindow(m_display, QStringLiteral("ZOL Timer Configuration"))).isEmpty(),
                                 15000);
        QCOMPARE(iconSizes(m_display, dialog), kIconSizes);
    }

    // With the configuration dialog open the tray icon still answers: the
    // right button opens the menu, whose keys go to it (Escape closes the
    // menu, not the dialog) and whose "Configuration" then does nothing; the
    // left button hides and shows the main window, the dialog staying in
    // front of it; once it is closed, the window has the keyboard again.
    void trayAnswersWhileTheDialogIsOpen() {
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            QSKIP("trayer is not installed");
        startTrayer();
        QVERIFY(startZol());
        awaitTrayIcon();
        const auto clickIcon = [&](const char* button) { clickTrayIcon(button); };
        const auto key = [&](const QStringList& keys) { typeKeys(keys); };

        clickIcon("1");
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = findWindow(m_display, QStringLiteral("ZOL - Quellwatt"))).isEmpty() &&
                                     seen(m_display, window) == QStringLiteral("Normal viewable"),
                                 15000);
        // configButton: 48 x 48 at 350,10 in mainPanel at 5,170.
        xTool(m_display, QStringLiteral("xdotool"), {"mousemove", "--window", window, "379", "204", "click", "1"});
        QString dialog;
        QTRY_VERIFY_WITH_TIMEOUT(!(dialog = findWindow(m_display, QStringLiteral("ZOL Configuration"))).isEmpty() &&
                                     seen(m_display, dialog) == QStringLiteral("Normal viewable"),
                                 15000);
        const QStringList before = visibleWindows(); // the icon, the window, the dialog
        // Shown, and holding the keyboard: the keys typed go to it.
        const auto menuShown = [&] { return visibleWindows().size() > before.size() && keyboardGrabbed(m_display); };
        // Closed, and the dialog still there.
        const auto menuGone = [&] { return visibleWindows() == before && !keyboardGrabbed(m_display); };

        clickIcon("3");
        QTRY_VERIFY_WITH_TIMEOUT(menuShown(), 15000);
        key({"Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(menuGone(), 15000);

        // "ZOL MENU" (the last item) > "Configuration" (the fourth from the end).
        clickIcon("3");
        QTRY_VERIFY_WITH_TIMEOUT(menuShown(), 15000);
        key({"Up", "Right", "Up", "Up", "Up", "Up", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(menuGone(), 15000);
        // Once the menu has opened again, the item's handler has run.
        clickIcon("3");
        QTRY_VERIFY_WITH_TIMEOUT(menuShown(), 15000);
        key({"Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(menuGone(), 15000);

        clickIcon("1");
        QTRY_COMPARE_WITH_TIMEOUT(seen(m_display, window), QStringLiteral("Normal unmapped"), 15000);
        QCOMPARE(seen(m_display, dialog), QStringLiteral("Normal viewable"));
        clickIcon("1");
        QTRY_COMPARE_WITH_TIMEOUT(seen(m_display, window), QStringLiteral("Normal viewable"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(xTool(m_display, QStringLiteral("xdotool"), {"getactivewindow"}).trimmed(), dialog,
                                  15000);
        // Escape cancels it; the keyboard is back in the window.
        key({"Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(xTool(m_display, QStringLiteral("xdotool"), {"getactivewindow"}).trimmed(), window,
                                  15000);
    }

    // The About box, opened over the window or the configuration dialog,
    // is drawn on the screen where it stands: its background and its text,
    // no black area.
    void aboutBoxDrawnOverItsOpener_data() {
        QTest::addColumn<bool>("fromDialog");
        QTest::newRow("tray menu, over the window") << false;
        QTest::newRow("configuration dialog's link") << true;
    }
    void aboutBoxDrawnOverItsOpener() {
        QFETCH(bool, fromDialog);
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            QSKIP("trayer is not installed");
        startTrayer();
        QVERIFY(startZol());
        awaitTrayIcon();
        const auto shown = [&](const QString& title, QString& window) {
            return !(window = findWindow(m_display, title)).isEmpty() &&
                   seen(m_display, window) == QStringLiteral("Normal viewable");
        };

        clickTrayIcon("1");
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("ZOL - Quellwatt"), window), 15000);
        clickTrayIcon("3");
        QTRY_VERIFY_WITH_TIMEOUT(keyboardGrabbed(m_display), 15000);
        QString about;
        if (fromDialog) {
            // "ZOL MENU" (the last item) > "Configuration" (the fourth from the end).
            typeKeys({"Up", "Right", "Up", "Up", "Up", "Up", "Return"});
            QString dialog;
            QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("ZOL Configuration"), dialog), 15000);
            // "About Quellwatt" (babout): at 21,404, 100 x 16 in the dialog.
            xTool(m_display, QStringLiteral("xdotool"), {"mousemove", "--window", dialog, "70", "412", "click", "1"});
        } else {
            // "ZOL MENU" > "About" (the second from the end).
            typeKeys({"Up", "Right", "Up", "Up", "Return"});
        }
        QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("About Quellwatt"), about), 15000);
        const QString info = xTool(m_display, QStringLiteral("xwininfo"), {"-id", about});
        const QRect area(field(info, QStringLiteral("Absolute upper-left X")),
                         field(info, QStringLiteral("Absolute upper-left Y")), field(info, QStringLiteral("Width")),
                         field(info, QStringLiteral("Height")));
        QString drawn;
        QTRY_VERIFY2_WITH_TIMEOUT((drawn = notDrawn(screenPixels(m_display, area))).isEmpty(), qPrintable(drawn),
                                  15000);
        typeKeys({"Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(findWindow(m_display, QStringLiteral("About Quellwatt")).isEmpty() ||
                                     !seen(m_display, about).endsWith(QStringLiteral("viewable")),
                                 15000);
    }

    // A StatusNotifierItem tray (Qt's D-Bus tray icon) reports clicks only:
    // two within the double-click interval start the tray command and leave
    // the window as it was; one alone shows the window.
    void statusNotifierDoubleClick() {
        const QString marker = m_runtime->filePath(QStringLiteral("tray command ran"));
        Settings params;
        ScheduledTask task;
        defaultParams(params, task, 46015.5);
        params.misc_traycommandline = QStringLiteral("touch \"%1\"").arg(marker);
        QVERIFY(SettingsStore().saveSettings(params, task));
        QVERIFY(m_bus->startMock(QStringLiteral("statusnotifierwatcher")));
        m_watcher = true;
        QVERIFY(startZol());

        QString item;
        QTRY_VERIFY_WITH_TIMEOUT(!(item = m_bus->calls(QStringLiteral("statusnotifierwatcher"))
                                              .filter("RegisterStatusNotifierItem")
                                              .join(u'\n'))
                                      .isEmpty(),
                                 15000);
        item = item.section(u'"', 1, 1);
        const auto activate = [&] {
            return m_bus->call(MockBus::Bus::Session, item, QStringLiteral("/StatusNotifierItem"),
                               QStringLiteral("org.kde.StatusNotifierItem.Activate"), QStringLiteral("(0, 0)"));
        };
        QVERIFY(!activate().startsWith("error"));
        QVERIFY(!activate().startsWith("error"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 15000);
        const QString window = findWindow(m_display, QStringLiteral("ZOL - Quellwatt"));
        QVERIFY(window.isEmpty() || seen(m_display, window).endsWith(QStringLiteral("unmapped")));

        QVERIFY(QFile::remove(marker));
        QVERIFY(!activate().startsWith("error"));
        QString shown;
        QTRY_VERIFY_WITH_TIMEOUT(!(shown = findWindow(m_display, QStringLiteral("ZOL - Quellwatt"))).isEmpty() &&
                                     seen(m_display, shown) == QStringLiteral("Normal viewable"),
                                 15000);
        QVERIFY(!QFile::exists(marker));
    }

private:
    // Waits for the tray icon, the program's only window that shows at
    // first, and keeps where it is for clickTrayIcon().
    void awaitTrayIcon() {
        QString icon;
        QTRY_VERIFY_WITH_TIMEOUT(!(icon = visibleWindows().value(0)).isEmpty(), 15000);
        // "X=...", "Y=...", "WIDTH=...", "HEIGHT=..." lines.
        QString geometry = xTool(m_display, QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", icon});
        geometry.replace(u'=', u':');
        m_iconCentre = {QString::number(field(geometry, "X") + field(geometry, "WIDTH") / 2),
                        QString::number(field(geometry, "Y") + field(geometry, "HEIGHT") / 2)};
    }
    // Clicks the tray icon with `button`, apart from the click before by
    // more than a double click's interval (Qt's 400 ms): two clicks are no
    // double click.
    void clickTrayIcon(const char* button) {
        if (m_sinceClick.isValid())
            QTRY_VERIFY_WITH_TIMEOUT(m_sinceClick.hasExpired(800), 5000);
        xTool(m_display, QStringLiteral("xdotool"),
              QStringList{"mousemove"} + m_iconCentre + QStringList{"click", button});
        m_sinceClick.start();
    }
    // Keys typed (xdotool's names): they go to the window with the focus,
    // or to an open menu.
    void typeKeys(const QStringList& keys) { xTool(m_display, QStringLiteral("xdotool"), QStringList{"key"} + keys); }
    // trayer, an XEmbed notification area, until it shows; it ends with the
    // test.
    void startTrayer() {
        m_trayer = std::make_unique<QProcess>();
        QProcess& trayer = *m_trayer;
        trayer.setProcessEnvironment(m_display);
        endWithThisProcess(trayer);
        trayer.start(QStringLiteral("trayer"), {});
        QVERIFY(trayer.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            !xTool(m_display, QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class", "trayer"})
                 .trimmed()
                 .isEmpty(),
            15000);
    }
    // The program's windows that show, its tray icon's included, in the
    // order xdotool finds them.
    QStringList visibleWindows() const {
        return xTool(m_display, QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class", "^Quellwatt$"})
            .split(u'\n', Qt::SkipEmptyParts);
    }

    QProcessEnvironment zolEnvironment() const {
        QProcessEnvironment environment = m_tree->programEnvironment(m_bus->environment(), m_runtime->path());
        environment.insert(QStringLiteral("DISPLAY"), m_x->display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }
    QString zolPath() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/zol"); }

    bool startZol() {
        auto zol = std::make_unique<QProcess>();
        zol->setProcessEnvironment(zolEnvironment());
        zol->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithThisProcess(*zol);
        zol->start(zolPath(), {});
        const bool started = zol->waitForStarted();
        m_started.push_back(std::move(zol));
        return started;
    }
    // "zol" again, as the user starts it; its exit code.
    int secondStart() {
        QProcess zol;
        zol.setProcessEnvironment(zolEnvironment());
        zol.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        zol.start(zolPath(), {});
        if (!zol.waitForFinished(10000)) {
            zol.kill();
            zol.waitForFinished();
            return -1;
        }
        return zol.exitStatus() == QProcess::NormalExit ? zol.exitCode() : -1;
    }

    std::unique_ptr<MockBus> m_bus;
    std::unique_ptr<XvfbServer> m_x;
    QProcessEnvironment m_display;
    std::unique_ptr<WindowManager> m_wm;
    std::unique_ptr<XdgTree> m_tree;
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::vector<std::unique_ptr<QProcess>> m_started;
    std::unique_ptr<QProcess> m_trayer; // while a test runs on an XEmbed tray
    bool m_watcher = false;             // a StatusNotifierItem tray is on the session bus
    QStringList m_iconCentre;           // of the tray icon: x, y
    QElapsedTimer m_sinceClick;         // since the last click on it
};

static RegisterTest<TestMainWindowFramed> registered(TestRun::WhenNamed);

#include "tst_mainwindowframed.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration dialog in the real tray program on an X server with a
// window manager, driven from the keyboard and the mouse with xdotool as a
// user would: opened from the power menu, the port and a new hot key
// entered, OK, "Exit"; the settings file holds them, and the program
// started again runs the new hot key's command.

#include "app/settingsstore.h"
#include "tests/app/xdgtree.h"
#include "tests/support/childguard.h"
#include "tests/support/testrunner.h"
#include "tests/support/xtools.h"
#include "tests/support/xvfb.h"

#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString xdotool(const QProcessEnvironment& display, const QStringList& arguments) {
    return xTool(display, QStringLiteral("xdotool"), arguments).trimmed();
}

// The window with this exact title, or empty.
QString window(const QProcessEnvironment& display, const QString& title, bool visible = true) {
    QStringList arguments{"search", "--name", u'^' + title + u'$'};
    if (visible)
        arguments.insert(1, QStringLiteral("--onlyvisible"));
    return xdotool(display, arguments).section(u'\n', 0, 0);
}

// The top left corner of a window's client area on the screen.
QPoint position(const QProcessEnvironment& display, const QString& window) {
    const QString text = xdotool(display, {"getwindowgeometry", window});
    const QString at = text.section(QStringLiteral("Position: "), 1).section(u' ', 0, 0);
    return {at.section(u',', 0, 0).toInt(), at.section(u',', 1, 1).toInt()};
}

// Keys pressed one after the other (xdotool's key names).
void keys(const QProcessEnvironment& display, const QString& names) {
    QStringList arguments{"key", "--delay", "40"};
    arguments += names.split(u' ');
    xdotool(display, arguments);
}

struct TrayProgram {
    explicit TrayProgram(const QProcessEnvironment& environment) {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithThisProcess(process);
        process.start(QStringLiteral(ZOL_EXECUTABLE), {});
    }
    ~TrayProgram() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QProcess process;
};

} // namespace

class TestConfigEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void portAndHotkeyThroughTheDialog();
};

void TestConfigEndToEnd::portAndHotkeyThroughTheDialog() {
    for (const char* tool : {"openbox", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));
    XvfbServer x(1024, 768);
    QVERIFY2(x.isRunning(), qPrintable(x.errorText()));
    const QProcessEnvironment display = x.environment();
    WindowManager wm(display);
    QVERIFY2(wm.isRunning(), qPrintable(wm.errorText()));

    XdgTree tree;
    QTemporaryDir runtime, markers;
    const QString marker = markers.filePath(QStringLiteral("fired"));
    // The power button leaves the window up, so "Exit" is reached the same way.
    Settings params;
    ScheduledTask timerInfo;
    defaultParams(params, timerInfo, 46000.0);
    params.misc_redbuttonhideszol = false;
    QVERIFY(SettingsStore().saveSettings(params, timerInfo));
    QProcessEnvironment environment = tree.programEnvironment(display, runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));

    {
        TrayProgram program(environment);
        // No notification area on this desktop: the main window shows. Where
        // it is placed is not this test's matter: it is moved into sight.
        QString main;
        QTRY_VERIFY_WITH_TIMEOUT(!(main = window(display, QStringLiteral("ZOL - Quellwatt"), false)).isEmpty(), 15000);
        // (The frame's title bar comes on top of the place asked for.)
        QTRY_VERIFY_WITH_TIMEOUT((xdotool(display, {"windowmove", main, "100", "100"}),
                                  QRect(90, 90, 60, 60).contains(position(display, main))),
                                 15000);
        const auto openPowerMenu = [&] {
            // The red power button of the main window (panel_main at 5,170,
            // the button at 453,10, 48 x 48) pops up the power menu.
            xdotool(display, {"mousemove", "--window", main, "482", "204", "click", "1"});
        };
        openPowerMenu();
        // The last item "ZOL MENU", its submenu, "Configuration".
        keys(display, QStringLiteral("Up Right Down Down Down Down Return"));
        QString dialog;
        QTRY_VERIFY_WITH_TIMEOUT(!(dialog = window(display, QStringLiteral("ZOL Configuration"))).isEmpty(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(xdotool(display, {"getactivewindow"}), dialog, 15000);
        // From the start-up option back to the page tabs, on to
        // "RemoteControl", into the port field.
        keys(display, QStringLiteral("shift+Tab Right Right Right Tab Tab ctrl+a 8 1 2 3"));
        // Back to the tabs, on to "Hot keys", into "Assign key codes here",
        // Control+Alt+K pressed there, on to the command, "Add new", OK.
        keys(display, QStringLiteral("shift+Tab shift+Tab Right Right Tab Tab ctrl+alt+k Tab Tab Tab Tab"));
        xdotool(display, {"type", "--delay", "20", QStringLiteral("touch %1").arg(marker)});
        keys(display, QStringLiteral("Tab Tab space Tab Tab Tab Tab space"));
        QTRY_VERIFY_WITH_TIMEOUT(window(display, QStringLiteral("ZOL Configuration")).isEmpty(), 15000);
        // The new hot key is registered once the dialog has closed.
        QTRY_VERIFY_WITH_TIMEOUT((keys(display, QStringLiteral("ctrl+alt+k")), QFile::exists(marker)), 15000);

        openPowerMenu();
        // "ZOL MENU", its submenu, its last item "Exit".
        keys(display, QStringLiteral("Up Right Up Return"));
        QVERIFY(program.process.waitForFinished(15000));
        QCOMPARE(program.process.exitCode(), 0);
    }

    Settings saved;
    ScheduledTask savedTimer;
    defaultParams(saved, savedTimer, 46000.0);
    SettingsStore().loadSettings(saved, savedTimer, 46000.0);
    QCOMPARE(saved.web_port, QStringLiteral("8123"));
    QCOMPARE(saved.hk, QStringLiteral("3 75\t<CTRL><ALT>+K\ttouch %1\r").arg(marker));

    QFile::remove(marker);
    TrayProgram again(environment);
    QTRY_VERIFY_WITH_TIMEOUT(!window(display, QStringLiteral("ZOL - Quellwatt"), false).isEmpty(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT((keys(display, QStringLiteral("ctrl+alt+k")), QFile::exists(marker)), 15000);
}

static RegisterTest<TestConfigEndToEnd> registered(TestRun::WhenNamed);
#include "tst_configendtoend.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The tray program in a Wayland session: on a headless weston with Qt's
// wayland platform, its tray icon a StatusNotifierItem on the session bus,
// a mock desktop portal beside it. It starts with only the icon, a click on
// the icon shows the main window where the compositor puts it, the power
// menu works as the desktop shows it (the item's com.canonical.dbusmenu),
// a screenshot from that menu is saved from the portal's picture and a hot
// key activated by the portal runs its command.

#include "app/settingsstore.h"
#include "core/scheduledtask.h"
#include "core/settings.h"
#include "tests/support/childguard.h"
#include "tests/support/mockbus.h"
#include "tests/support/testrunner.h"
#include "tests/support/weston.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The main window's white background on the screen.
// How many pixels below the desktop's panel differ between two pictures of
// the screen.
int changedPixels(const QImage& before, const QImage& after) {
    if (before.size() != after.size())
        return 0;
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 40; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += left[x] != right[x];
    }
    return count;
}

// Whether the desktop shell has drawn its background: the screen below its
// panel is black until then.
bool shellDrawn(const QImage& screen) {
    if (screen.isNull())
        return false;
    const QImage image = screen.convertToFormat(QImage::Format_RGB32);
    int black = 0;
    for (int y = 40; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            black += qGray(line[x]) == 0;
    }
    return black < (image.height() - 40) * image.width() / 2;
}

// The id of the menu item captioned `label` in a GetLayout answer.
QString menuItem(const QString& layout, const QString& label) {
    return QRegularExpression(
               QStringLiteral("\\((\\d+), \\{[^}]*'label': <'%1'>").arg(QRegularExpression::escape(label)))
        .match(layout)
        .captured(1);
}

} // namespace

class TestWaylandTray : public QObject {
    Q_OBJECT
private slots:
    void startsShowsAndTheMenuWorks();
};

void TestWaylandTray::startsShowsAndTheMenuWorks() {
    WestonServer wayland;
    QVERIFY2(wayland.isRunning(), qPrintable(wayland.errorText()));
    MockBus bus({"logind", "notification_daemon", "statusnotifierwatcher", "portal", "screensaver"});
    QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Saved without a question, at once; one hot key (Control+Alt+L).
    Settings params;
    ScheduledTask timerInfo;
    defaultParams(params, timerInfo, 45000.0);
    params.ss_folder = home.filePath("shots");
    params.ss_autosave = true;
    params.ss_pretime = 0;
    params.hk = QStringLiteral("3 76\tSaver\tzol screensaver\r");
    QVERIFY(SettingsStore().saveSettingsTo(home.filePath("config/Brondel/ZOL.conf"), params, timerInfo));
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(home.filePath("portal.png")));
    QProcessEnvironment env = wayland.environment(bus.environment());
    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CONFIG_DIRS", home.filePath("etc"));
    QProcess zol;
    zol.setProcessEnvironment(env);
    zol.setWorkingDirectory(home.path());
    zol.setProcessChannelMode(QProcess::MergedChannels);
    endWithThisProcess(zol);
    zol.start(QCoreApplication::applicationDirPath() + "/zol", QStringList{});
    QVERIFY(zol.waitForStarted());
    const auto stop = qScopeGuard([&] {
        zol.terminate();
        if (!zol.waitForFinished(10000))
            zol.kill();
    });

    QString item;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(item = bus.calls("statusnotifierwatcher").filter("RegisterStatusNotifierItem").join(u'\n')).isEmpty(), 20000);
    item = item.section(u'"', 1, 1);
    // Only the icon at start: once the desktop shell has drawn, nothing on
    // the screen changes. (Settled once: the wait looks at its condition
    // again after it holds.)
    QImage before;
    bool settled = false;
    const auto settle = [&] {
        if (!settled) {
            const QImage now = wayland.screenshot();
            settled = shellDrawn(before) && shellDrawn(now) && changedPixels(before, now) == 0;
            before = now;
        }
        return settled;
    };
    QTRY_VERIFY_WITH_TIMEOUT(settle(), 10000);

    QCOMPARE(
        bus.call(MockBus::Bus::Session, item, "/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate", "(0, 0)"),
        QStringLiteral("()"));
    // The 511 x 241 window (and its frame), wherever weston put it.
    QTRY_VERIFY_WITH_TIMEOUT(changedPixels(before, wayland.screenshot()) > 511 * 241, 15000);

    const QString layout =
        bus.call(MockBus::Bus::Session, item, "/MenuBar", "com.canonical.dbusmenu.GetLayout", "(0, -1, @as [])");
    const auto click = [&](const QString& label) {
        const QString id = menuItem(layout, label);
        return !id.isEmpty() && bus.call(MockBus::Bus::Session, item, "/MenuBar", "com.canonical.dbusmenu.Event",
                                         QStringLiteral("(%1, 'clicked', <0>, uint32 0)").arg(id)) == "()";
    };
    QVERIFY2(click("Lock Workstation"), qPrintable(layout.left(3000)));
    QTRY_COMPARE_WITH_TIMEOUT(bus.calls("logind"), QStringList{R"(LockSession ["auto"])"}, 10000);

    // A screenshot through the desktop portal, saved as on X11.
    QCOMPARE(bus.call(MockBus::Bus::Session, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                      "org.freedesktop.DBus.Mock.SetScreenshotAnswer",
                      QStringLiteral("(0, '%1')").arg(home.filePath("portal.png"))),
             QStringLiteral("()"));
    QVERIFY(click("Save JPG screenshot now"));
    QStringList shots;
    QTRY_COMPARE_WITH_TIMEOUT((shots = QDir(params.ss_folder).entryList({"*.jpg"}, QDir::Files)).size(), 1, 10000);
    QCOMPARE(QImage(QDir(params.ss_folder).filePath(shots.front())).size(), QSize(400, 300));
    QVERIFY(!QFile::exists(home.filePath("portal.png.1.png"))); // the portal's file is gone

    // The hot key, bound as the portal's shortcut, runs its command.
    QTRY_VERIFY_WITH_TIMEOUT(!bus.calls("portal").filter("BindShortcuts").isEmpty(), 10000);
    QVERIFY2(bus.calls("portal")
                 .filter("BindShortcuts")
                 .front()
                 .contains(R"([["0", {"description": "Saver", "preferred_trigger": "CTRL+ALT+l"}]])"),
             qPrintable(bus.calls("portal").join(u'\n')));
    QCOMPARE(bus.call(MockBus::Bus::Session, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                      "org.freedesktop.DBus.Mock.Activate", "('0',)"),
             QStringLiteral("()"));
    QTRY_COMPARE_WITH_TIMEOUT(bus.calls("screensaver"), QStringList{"SetActive [true]"}, 10000);

    // Nothing the compositor refused on the way (no placing of the window).
    QVERIFY(zol.state() == QProcess::Running);
    const QString output = QString::fromLocal8Bit(zol.readAll());
    QVERIFY2(!output.contains("qt.qpa.wayland"), qPrintable(output));
}

static RegisterTest<TestWaylandTray> registered;
#include "tst_waylandtray.moc"

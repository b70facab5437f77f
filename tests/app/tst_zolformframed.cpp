// The tray program's window on a real X server with a window manager that
// frames it (openbox): placed at the bottom right of the work area with its
// frame, 3 pixels from the edges, so that none of it is off the screen.

#include "childguard.h"
#include "mockbus.h"
#include "tests/app/xdgtree.h"
#include "tests/support/testrunner.h"
#include "xvfb.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The standard output of an X tool run on `display`, empty when it fails.
QString xtool(const QProcessEnvironment& display, const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessEnvironment(display);
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

int field(const QString& text, const QString& name) {
    const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral(":\\s*(-?\\d+)"));
    return line.match(text).captured(1).toInt();
}

QString findwindow(const QProcessEnvironment& display) {
    return xtool(display, QStringLiteral("xdotool"), {"search", "--name", "^ZOL - Quellwatt$"}).section(u'\n', 0, 0);
}

// _NET_FRAME_EXTENTS of the window: left, right, top, bottom; empty until
// the window manager has framed it.
QList<int> frameextents(const QProcessEnvironment& display, const QString& window) {
    const QString text = xtool(display, QStringLiteral("xprop"), {"-id", window, "_NET_FRAME_EXTENTS"});
    QList<int> numbers;
    if (text.contains(u'='))
        for (const QString& number : text.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
            numbers << number.trimmed().toInt();
    return numbers;
}

// The bottom right corner of the window with its frame, one past its last pixel.
QPoint framecorner(const QProcessEnvironment& display, const QString& window, const QList<int>& extents) {
    const QString info = xtool(display, QStringLiteral("xwininfo"), {"-id", window});
    return QPoint(
        field(info, QStringLiteral("Absolute upper-left X")) + field(info, QStringLiteral("Width")) + extents[1],
        field(info, QStringLiteral("Absolute upper-left Y")) + field(info, QStringLiteral("Height")) + extents[3]);
}

} // namespace

class ZolFormFramedTest : public QObject {
    Q_OBJECT

private slots:
    void placedWithItsFrame() {
        for (const char* tool : {"openbox", "xdotool", "xprop", "xwininfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));
        MockBus bus;
        QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
        XvfbServer x(1024, 768);
        QVERIFY2(x.isRunning(), qPrintable(x.errorText()));
        const QProcessEnvironment display = x.environment();

        QProcess wm;
        wm.setProcessEnvironment(display);
        endWithThisProcess(wm);
        wm.start(QStringLiteral("openbox"), {});
        QVERIFY(wm.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(xtool(display, QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                                     .contains(QStringLiteral("window id")),
                                 15000);

        XdgTree tree;
        QTemporaryDir runtime;
        QProcessEnvironment environment = tree.programenvironment(bus.environment(), runtime.path());
        environment.insert(QStringLiteral("DISPLAY"), x.display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess zol;
        zol.setProcessEnvironment(environment);
        zol.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithThisProcess(zol);
        // No notification area on this desktop: the window shows at start.
        zol.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zol"), {});
        QVERIFY(zol.waitForStarted());

        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = findwindow(display)).isEmpty(), 15000);
        QList<int> extents; // left, right, top, bottom
        QTRY_COMPARE_WITH_TIMEOUT((extents = frameextents(display, window)).size(), 4, 15000);
        QVERIFY2(extents[2] > 0, "openbox gives the window a title bar");

        // The frame's bottom right corner 3 pixels from the screen's (the
        // work area, as nothing reserves a part of the screen here).
        QTRY_COMPARE_WITH_TIMEOUT(framecorner(display, window, extents), QPoint(1024 - 3, 768 - 3), 5000);

        zol.terminate();
        QVERIFY(zol.waitForFinished(10000));
        wm.terminate();
        wm.waitForFinished(5000);
    }
};

static RegisterTest<ZolFormFramedTest> registered(TestRun::WhenNamed);

#include "tst_zolformframed.moc"

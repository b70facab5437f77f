// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/useridle.h"
#include "tests/support/envoverride.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>

namespace {

// A Wayland display of the test's own (tests/support/idlecompositor.c) as
// the session's, for as long as it lives.
struct IdleCompositor {
    QTemporaryDir runtime;
    std::optional<EnvOverride> runtimeVariable, displayVariable, sessionVariable;
    QProcess compositor;

    explicit IdleCompositor(bool notifier) {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        runtimeVariable.emplace("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        displayVariable.emplace("WAYLAND_DISPLAY", QByteArray("quellwatt-idle"));
        sessionVariable.emplace("XDG_SESSION_TYPE", QByteArray("wayland"));
        QStringList arguments{QStringLiteral("quellwatt-idle")};
        if (!notifier)
            arguments << QStringLiteral("--no-notifier");
        compositor.start(QStringLiteral(ZOL_IDLECOMPOSITOR), arguments);
        compositor.waitForReadyRead(5000);
    }
    ~IdleCompositor() {
        compositor.terminate();
        if (!compositor.waitForFinished(5000)) {
            compositor.kill();
            compositor.waitForFinished();
        }
    }
    bool ready() { return compositor.state() == QProcess::Running && compositor.readLine().trimmed() == "ready"; }
    void input() { ::kill(pid_t(compositor.processId()), SIGUSR1); }
};

// Runs the watch's part of the event loop for `ms`, or until it reached.
bool pump(platform::UserIdleWatch& watch, const bool& reached, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!reached && clock.elapsed() < ms) {
        pollfd p{watch.pollDescriptor(), POLLIN, 0};
        if (poll(&p, 1, 20) > 0)
            watch.processPending();
    }
    return reached;
}

} // namespace

// The wait for the user away on a compositor's ext-idle-notify-v1: asked
// for the time, it is reached when the compositor says the seat idled, not
// while input comes; a compositor without it is passed over.
class TestWaylandIdleWatch : public QObject {
    Q_OBJECT
private slots:
    void idledAfterTheTime() {
        IdleCompositor display(true);
        QVERIFY(display.ready());
        const std::unique_ptr<platform::UserIdleWatch> watch = platform::makeUserIdleWatch(nullptr);
        QVERIFY(watch);
        QCOMPARE(QString::fromStdString(watch->source()), QStringLiteral("wayland-idle-notify"));
        bool reached = false;
        QVERIFY(watch->start(300, [&] { reached = true; }));
        QVERIFY(pump(*watch, reached, 3000));
        QVERIFY(display.compositor.waitForReadyRead(1000) || display.compositor.canReadLine());
        QCOMPARE(display.compositor.readLine().trimmed(), QByteArray("notification 300"));
    }

    void inputBeforeTheTime() {
        IdleCompositor display(true);
        QVERIFY(display.ready());
        const std::unique_ptr<platform::UserIdleWatch> watch = platform::makeUserIdleWatch(nullptr);
        QVERIFY(watch);
        bool reached = false;
        QVERIFY(watch->start(400, [&] { reached = true; }));
        for (int i = 0; i < 8; ++i) {
            display.input();
            QVERIFY(!pump(*watch, reached, 150));
        }
        QVERIFY(pump(*watch, reached, 3000));
    }

    // As under weston: no notifier, and without logind no other way.
    void compositorWithoutIt() {
        IdleCompositor display(false);
        QVERIFY(display.ready());
        QVERIFY(!platform::makeUserIdleWatch(nullptr));
    }
};

static RegisterTest<TestWaylandIdleWatch> registered;
#include "tst_waylandidle.moc"

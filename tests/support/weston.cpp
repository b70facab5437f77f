// SPDX-License-Identifier: GPL-3.0-or-later

#include "weston.h"

#include "childguard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

WestonServer::WestonServer(int width, int height) {
    if (!m_runtime.isValid()) {
        m_error = QStringLiteral("no runtime folder for weston");
        return;
    }
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_socket = QStringLiteral("zol-weston-%1").arg(QCoreApplication::applicationPid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_runtime.path());
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    m_server.setProcessEnvironment(env);
    m_server.setWorkingDirectory(m_runtime.path());
    m_server.setProgram(QStringLiteral("weston"));
    m_server.setArguments({"--backend=headless-backend.so", "--use-pixman", "--socket=" + m_socket,
                           QStringLiteral("--width=%1").arg(width), QStringLiteral("--height=%1").arg(height),
                           // screenshots for any client; no screen blanking
                           "--debug", "--idle-time=0", "--log=" + m_runtime.filePath("weston.log")});
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(QProcess::nullDevice());
    endWithThisProcess(m_server);
    m_server.start();
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("weston did not start: ") + m_server.errorString();
        return;
    }
    // Ready once it listens on its socket.
    const QString socket = m_runtime.filePath(m_socket);
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && !QFileInfo(socket).exists() && m_server.state() == QProcess::Running)
        m_server.waitForFinished(50);
    if (!QFileInfo(socket).exists()) {
        QFile log(m_runtime.filePath("weston.log"));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("weston did not open its socket: ") + QString::fromUtf8(log.readAll().right(2000));
        return;
    }
    m_running = true;
}

WestonServer::~WestonServer() {
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

QProcessEnvironment WestonServer::environment(QProcessEnvironment base) const {
    base.insert("XDG_RUNTIME_DIR", m_runtime.path());
    base.insert("WAYLAND_DISPLAY", m_socket);
    base.insert("XDG_SESSION_TYPE", "wayland");
    base.remove("DISPLAY");
    return base;
}

QImage WestonServer::screenshot() {
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setProcessEnvironment(environment());
    shooter.setWorkingDirectory(folder.path());
    endWithThisProcess(shooter);
    shooter.start(QStringLiteral("weston-screenshooter"), QStringList{});
    if (!shooter.waitForFinished(15000) || shooter.exitCode() != 0)
        return {};
    const QStringList shots = QDir(folder.path()).entryList({"*.png"}, QDir::Files);
    return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.front()));
}

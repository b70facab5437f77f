// SPDX-License-Identifier: GPL-3.0-or-later

#include "xvfb.h"

#include "childguard.h"

#include <QDeadlineTimer>

XvfbServer::XvfbServer(int width, int height, const QStringList& extraArguments) {
    // -displayfd: Xvfb picks a free display itself and writes its number.
    m_server.setProgram(QStringLiteral("Xvfb"));
    m_server.setArguments(QStringList{"-displayfd", "1", "-screen", "0",
                                      QStringLiteral("%1x%2x24").arg(width).arg(height), "-nolisten", "tcp",
                                      "-noreset"} +
                          extraArguments);
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    endWithThisProcess(m_server);
    m_server.start();
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && !m_server.canReadLine()) {
        if (!m_server.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    bool ok = false;
    number.toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xvfb did not report a display");
        m_server.kill();
        m_server.waitForFinished(5000);
        return;
    }
    m_display = u':' + number;
    m_displayVariable.emplace("DISPLAY", m_display.toLatin1());
}

XvfbServer::~XvfbServer() {
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

QProcessEnvironment XvfbServer::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    return env;
}

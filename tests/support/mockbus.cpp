// SPDX-License-Identifier: GPL-3.0-or-later

#include "mockbus.h"

#include "childguard.h"

#include <QDeadlineTimer>

namespace {

constexpr int kTimeoutMs = 30000;

QString quoted(const QString& word) {
    QString q = word;
    q.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + q + u'"';
}

} // namespace

QStringList MockBus::allMocks() {
    return {"logind",      "upower",         "power_profiles_daemon", "notification_daemon",
            "screensaver", "displaymanager", "sessionmanager"};
}

MockBus::MockBus(const QStringList& mocks, const QList<QPair<QString, QString>>& parameters) {
    QStringList args{QStringLiteral(ZOL_MOCKBUS_PY), "--only", mocks.join(u',')};
    for (const auto& [mock, json] : parameters)
        args << "--param" << mock + u'=' + json;
    m_helper.setProgram(QStringLiteral("/usr/bin/python3"));
    m_helper.setArguments(args);
    m_helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithThisProcess(m_helper);
    m_helper.start();
    if (!m_helper.waitForStarted(kTimeoutMs)) {
        m_error = QStringLiteral("mockbus.py did not start: ") + m_helper.errorString();
        return;
    }
    const QDeadlineTimer deadline(kTimeoutMs);
    while (!deadline.hasExpired()) {
        if (!m_helper.canReadLine() && !m_helper.waitForReadyRead(int(deadline.remainingTime())))
            break;
        while (m_helper.canReadLine()) {
            const QString line = QString::fromUtf8(m_helper.readLine()).trimmed();
            if (line.startsWith("DBUS_SYSTEM_BUS_ADDRESS="))
                m_system = line.section(u'=', 1);
            else if (line.startsWith("DBUS_SESSION_BUS_ADDRESS="))
                m_session = line.section(u'=', 1);
            else if (line == "ready")
                m_running = true;
        }
        if (m_running)
            break;
    }
    if (!m_running) {
        m_error = QStringLiteral("mockbus.py did not get ready (see its messages above)");
        return;
    }
    m_systemVariable.emplace("DBUS_SYSTEM_BUS_ADDRESS", m_system.toUtf8());
    m_sessionVariable.emplace("DBUS_SESSION_BUS_ADDRESS", m_session.toUtf8());
}

MockBus::~MockBus() {
    if (m_helper.state() == QProcess::NotRunning)
        return;
    m_helper.closeWriteChannel(); // end of input: the helper stops everything
    if (!m_helper.waitForFinished(kTimeoutMs)) {
        m_helper.terminate();
        if (!m_helper.waitForFinished(5000))
            m_helper.kill();
        m_helper.waitForFinished(5000);
    }
}

QProcessEnvironment MockBus::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", m_system);
    env.insert("DBUS_SESSION_BUS_ADDRESS", m_session);
    return env;
}

QStringList MockBus::command(const QStringList& words) {
    if (!m_running)
        return {QStringLiteral("error: the mock buses are not running")};
    QStringList quotedWords;
    for (const QString& w : words)
        quotedWords << quoted(w);
    m_helper.write((quotedWords.join(u' ') + u'\n').toUtf8());
    QStringList answer;
    const QDeadlineTimer deadline(kTimeoutMs);
    while (!deadline.hasExpired()) {
        while (m_helper.canReadLine()) {
            QString line = QString::fromUtf8(m_helper.readLine());
            line.chop(1);
            if (line == ".")
                return answer;
            answer << line;
        }
        if (!m_helper.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    return {QStringLiteral("error: no answer from mockbus.py")};
}

QStringList MockBus::calls(const QString& mock, const QString& path) {
    QStringList words{"calls", mock};
    if (!path.isEmpty())
        words << path;
    return command(words);
}

void MockBus::clearCalls(const QString& mock, const QString& path) {
    QStringList words{"clear", mock};
    if (!path.isEmpty())
        words << path;
    command(words);
}

bool MockBus::stopMock(const QString& mock) {
    return command({"stop", mock}).isEmpty();
}

bool MockBus::startMock(const QString& mock, const QString& jsonParameters) {
    QStringList words{"start", mock};
    if (!jsonParameters.isEmpty())
        words << jsonParameters;
    return command(words).isEmpty();
}

bool MockBus::stopBus(Bus bus) {
    return command({"stopbus", bus == Bus::System ? "system" : "session"}).isEmpty();
}

bool MockBus::startBus(Bus bus) {
    return command({"startbus", bus == Bus::System ? "system" : "session"}).isEmpty();
}

QString MockBus::call(Bus bus, const QString& service, const QString& path, const QString& method,
                      const QString& args) {
    return command({"call", bus == Bus::System ? "system" : "session", service, path, method, args}).join(u'\n');
}

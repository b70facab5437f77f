#include "xtools.h"

#include "childguard.h"

#include <QDeadlineTimer>
#include <QThread>

QString xtool(const QProcessEnvironment& display, const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessEnvironment(display);
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

WindowManager::WindowManager(const QProcessEnvironment& display) {
    m_process.setProcessEnvironment(display);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    endWithThisProcess(m_process);
    m_process.start(QStringLiteral("openbox"), {});
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("openbox did not start: ") + m_process.errorString();
        return;
    }
    // It manages the screen once it has announced itself on the root window.
    const QDeadlineTimer deadline(15000);
    while (!xtool(display, QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains(u"window id")) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("openbox does not manage the screen");
            return;
        }
        QThread::msleep(50);
    }
}

WindowManager::~WindowManager() {
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(1000);
}

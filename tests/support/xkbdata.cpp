// SPDX-License-Identifier: GPL-3.0-or-later

#include "xkbdata.h"

#include <QDir>
#include <QFile>

XkbWithoutConsoleKeys::XkbWithoutConsoleKeys(const QString& systemDir) {
    const QDir system(systemDir);
    const QDir copy(m_dir.path());
    auto link = [this](const QString& from, const QString& to) {
        if (!QFile::link(from, to))
            m_error = QStringLiteral("could not link %1").arg(to);
    };
    for (const QString& entry : system.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("symbols"))
            link(system.filePath(entry), copy.filePath(entry));
    const QDir symbols(system.filePath(QStringLiteral("symbols")));
    copy.mkdir(QStringLiteral("symbols"));
    for (const QString& entry : symbols.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("pc"))
            link(symbols.filePath(entry), copy.filePath(QStringLiteral("symbols/") + entry));

    QFile pc(symbols.filePath(QStringLiteral("pc")));
    if (!pc.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("no keyboard data in %1").arg(systemDir);
        return;
    }
    QByteArray text = pc.readAll();
    if (!text.contains("srvr_ctrl(fkey2vt)")) {
        m_error = QStringLiteral("%1 has no console switch keys to turn off").arg(pc.fileName());
        return;
    }
    text.replace("srvr_ctrl(fkey2vt)", "srvr_ctrl(no_srvr_keys)");
    QFile patched(copy.filePath(QStringLiteral("symbols/pc")));
    if (!patched.open(QIODevice::WriteOnly) || patched.write(text) != text.size())
        m_error = QStringLiteral("could not write %1").arg(patched.fileName());
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tests/support/envoverride.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <unistd.h>

// A temporary XDG tree for one test: HOME, XDG_CONFIG_HOME and
// XDG_CONFIG_DIRS point into it while it lives (the old values come back
// afterwards), so the settings and log-in entries land there.
class XdgTree {
public:
    XdgTree() {
        QDir().mkpath(home());
        QDir().mkpath(config());
        QDir().mkpath(system());
    }

    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    QString config() const { return home() + QStringLiteral("/.config"); }
    QString system() const { return m_dir.path() + QStringLiteral("/etc/xdg"); }
    QString userFile() const { return config() + QStringLiteral("/Brondel/ZOL.conf"); }
    QString machineFile() const { return system() + QStringLiteral("/Brondel/ZOL.conf"); }
    // `base` with this tree's HOME and XDG folders and `runtime` as
    // XDG_RUNTIME_DIR: the environment of the tray program as a child.
    QProcessEnvironment programEnvironment(QProcessEnvironment base, const QString& runtime) const {
        base.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        base.insert(QStringLiteral("HOME"), home());
        base.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        base.insert(QStringLiteral("XDG_CONFIG_DIRS"), system());
        return base;
    }
    QString userEntry() const { return config() + QStringLiteral("/autostart/quellwatt.desktop"); }
    QString machineEntry() const { return system() + QStringLiteral("/autostart/quellwatt.desktop"); }

    // Lets the settings helper work in the per-user part and read, but not
    // write, the machine-wide part. `owner` (a uid, or -1) is given the
    // per-user part, as its user owns it.
    void openForHelper(int owner) const {
        if (owner >= 0) {
            QDirIterator it(config(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            // A part the helper can't take over fails its test later; said here why.
            const auto give = [owner](const QString& path) {
                if (::chown(QFile::encodeName(path).constData(), owner, owner) != 0)
                    qWarning("chown %s: %s", qPrintable(path), std::strerror(errno));
            };
            give(config());
            while (it.hasNext())
                give(it.next());
        }
        const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOwner |
                                                  QFileDevice::ExeGroup | QFileDevice::ExeOther;
        for (const QString& path : {m_dir.path(), home(), m_dir.path() + QStringLiteral("/etc"), system()})
            QFile::setPermissions(path, readable | QFileDevice::WriteOwner);
        QFile::setPermissions(config(),
                              readable | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
        for (const QString& path : {system(), system() + QStringLiteral("/Brondel"), machineFile(),
                                    system() + QStringLiteral("/autostart"), machineEntry()})
            if (QFileInfo::exists(path))
                QFile::setPermissions(path, QFileInfo(path).isDir() ? readable
                                                                    : QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                                          QFileDevice::ReadOther);
    }

private:
    QTemporaryDir m_dir;
    const EnvOverride m_home{"HOME", home().toLocal8Bit()};
    const EnvOverride m_configHome{"XDG_CONFIG_HOME", config().toLocal8Bit()};
    const EnvOverride m_configDirs{"XDG_CONFIG_DIRS", (system() + QStringLiteral(":/etc/xdg")).toLocal8Bit()};
};

// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/localtime.h"

#include "core/daycount.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QThread>

#include <cstdlib>
#include <cstring>

namespace {

// Looked up again at the latest this long after the last look-up, so that a
// change of the zone's rules the watch cannot see costs an hour at most.
constexpr qint64 kHorizonMs = 3600 * 1000;

int g_lookUps = 0;

int offsetAt(qint64 epochMs) {
    return QDateTime::fromMSecsSinceEpoch(epochMs).offsetFromUtc();
}

// The file the C library reads the zone from (tzset(3)): TZ's file when it
// names one (":path", a path, or a name under TZDIR), else /etc/localtime.
// A rule in TZ itself ("CET-1CEST,M3.5.0,M10.5.0/3") names no file that
// exists; its folder is watched all the same, to no effect.
QString zoneFile(const QByteArray& tz) {
    if (tz.isNull())
        return QStringLiteral("/etc/localtime");
    QString name = QString::fromLocal8Bit(tz.startsWith(':') ? tz.mid(1) : tz);
    if (name.isEmpty())
        return QStringLiteral("/etc/localtime");
    if (name.startsWith(u'/'))
        return name;
    const QString dir = qEnvironmentVariable("TZDIR", QStringLiteral("/usr/share/zoneinfo"));
    return dir + u'/' + name;
}

class ZoneCache : public QObject {
public:
    explicit ZoneCache(QObject* parent) : QObject(parent) {
        connect(&m_watch, &QFileSystemWatcher::fileChanged, this, [this] { forget(); });
        connect(&m_watch, &QFileSystemWatcher::directoryChanged, this, [this] { forget(); });
    }

    // The offset in force at `nowMs` (milliseconds since the epoch).
    int offset(qint64 nowMs) {
        const char* tz = std::getenv("TZ");
        const bool sameTz = tz ? !m_tz.isNull() && std::strcmp(tz, m_tz.constData()) == 0 : m_tz.isNull();
        if (!sameTz || !m_known || nowMs < m_fromMs || nowMs >= m_untilMs)
            lookUp(nowMs, tz);
        return m_offset;
    }

private:
    void forget() {
        m_known = false;
        // A file replaced by a rename leaves the watch on the old one.
        if (!m_file.isEmpty() && !m_watch.files().contains(m_file) && QFileInfo::exists(m_file))
            m_watch.addPath(m_file);
    }

    void lookUp(qint64 nowMs, const char* tz) {
        const QByteArray newTz = tz ? QByteArray(tz) : QByteArray();
        if (!m_known || newTz != m_tz || m_file.isEmpty()) {
            m_tz = newTz;
            watch(zoneFile(m_tz));
        }
        ++g_lookUps;
        m_offset = offsetAt(nowMs);
        m_fromMs = nowMs;
        m_untilMs = nowMs + kHorizonMs;
        if (offsetAt(m_untilMs) != m_offset) {
            // The first millisecond of the next offset, by halving.
            qint64 same = nowMs, other = m_untilMs;
            while (other - same > 1) {
                const qint64 mid = same + (other - same) / 2;
                (offsetAt(mid) == m_offset ? same : other) = mid;
            }
            m_untilMs = other;
        }
        // Kept only while the folder is watched: nothing would tell of a change.
        m_known = m_watch.directories().contains(m_folder);
    }

    void watch(const QString& file) {
        if (file == m_file && m_watch.directories().contains(m_folder))
            return;
        if (!m_watch.files().isEmpty())
            m_watch.removePaths(m_watch.files());
        if (!m_watch.directories().isEmpty())
            m_watch.removePaths(m_watch.directories());
        m_file = file;
        m_folder = QFileInfo(file).absolutePath();
        m_watch.addPath(m_folder);
        if (QFileInfo::exists(m_file))
            m_watch.addPath(m_file);
    }

    QFileSystemWatcher m_watch;
    QString m_file, m_folder;
    QByteArray m_tz; // TZ as last seen; null while unset
    bool m_known = false;
    int m_offset = 0;
    qint64 m_fromMs = 0, m_untilMs = 0;
};

// The main thread's cache, a child of the application object (it goes with it).
ZoneCache* mainThreadCache() {
    static QPointer<ZoneCache> cache;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread())
        return nullptr;
    if (!cache)
        cache = new ZoneCache(app);
    return cache;
}

} // namespace

int localTimeLookUps() {
    return g_lookUps;
}

int localOffsetAt(qint64 epochMs) {
    ZoneCache* cache = mainThreadCache();
    return cache ? cache->offset(epochMs) : offsetAt(epochMs);
}

QDateTime currentLocalDateTime() {
    ZoneCache* cache = mainThreadCache();
    if (!cache)
        return QDateTime::currentDateTime();
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(nowMs, Qt::OffsetFromUTC, cache->offset(nowMs));
}

double currentLocalDayCount() {
    return toDayCount(currentLocalDateTime());
}

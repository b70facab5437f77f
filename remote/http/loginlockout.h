// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QHostAddress>

#include <array>
#include <list>

// Wrong passwords counted per peer address: after kMaxFailures within
// kWindowMs the address is locked out for kLockMs (kLoopbackLockMs for the
// machine itself, whose address every local user shares), the right
// password included, as qBittorrent bans an address after five failures.
// The table holds at most kMaxAddresses; the address whose last failure is
// oldest makes room for a new one. Times are a monotonic clock's
// milliseconds.
class LoginLockout {
public:
    static constexpr int kMaxFailures = 5;
    static constexpr qint64 kWindowMs = 10 * 60 * 1000;
    static constexpr qint64 kLockMs = 10 * 60 * 1000;
    static constexpr qint64 kLoopbackLockMs = 60 * 1000;
    static constexpr qsizetype kMaxAddresses = 4096;

    // Milliseconds left of the address's lock-out; 0 when it is not locked.
    qint64 lockedFor(const QHostAddress& address, qint64 nowMs) const;
    // Counts one failure; true when it locks the address out.
    bool fail(const QHostAddress& address, qint64 nowMs);
    // The lock-out of an address, in milliseconds.
    static qint64 lockFor(const QHostAddress& address);

    qsizetype size() const { return m_entries.size(); }
    void clear();

private:
    struct Entry {
        QHostAddress address;
        std::array<qint64, kMaxFailures> failures{}; // the latest, oldest first
        int count = 0;
        qint64 lockedUntil = 0; // 0: not locked
    };
    using Entries = std::list<Entry>; // oldest last failure first
    Entries m_entries;
    QHash<QHostAddress, Entries::iterator> m_index;
};

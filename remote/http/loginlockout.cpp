// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/loginlockout.h"

#include <algorithm>

namespace {

// One key per peer: an IPv4 peer seen through an IPv6 socket is that IPv4
// address; a scope id does not make another peer.
QHostAddress key(const QHostAddress& address) {
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ip4);
    QHostAddress plain(address);
    plain.setScopeId(QString());
    return plain;
}

} // namespace

qint64 LoginLockout::lockFor(const QHostAddress& address) {
    return key(address).isLoopback() ? kLoopbackLockMs : kLockMs;
}

qint64 LoginLockout::lockedFor(const QHostAddress& address, qint64 nowMs) const {
    const auto found = m_index.constFind(key(address));
    if (found == m_index.cend())
        return 0;
    const Entry& e = *found.value();
    return e.lockedUntil > nowMs ? e.lockedUntil - nowMs : 0;
}

bool LoginLockout::fail(const QHostAddress& address, qint64 nowMs) {
    const QHostAddress k = key(address);
    auto found = m_index.find(k);
    Entries::iterator it;
    if (found != m_index.end()) {
        it = found.value();
        m_entries.splice(m_entries.end(), m_entries, it);
    } else {
        if (m_entries.size() >= size_t(kMaxAddresses)) {
            m_index.remove(m_entries.front().address);
            m_entries.pop_front();
        }
        it = m_entries.insert(m_entries.end(), Entry{k});
        m_index.insert(k, it);
    }
    Entry& e = *it;
    // Only the failures of the last kWindowMs count.
    int fresh = 0;
    while (fresh < e.count && nowMs - e.failures[size_t(fresh)] > kWindowMs)
        ++fresh;
    std::copy(e.failures.begin() + fresh, e.failures.begin() + e.count, e.failures.begin());
    e.count -= fresh;
    e.failures[size_t(e.count++)] = nowMs;
    if (e.count < kMaxFailures)
        return false;
    e.count = 0;
    e.lockedUntil = nowMs + lockFor(k);
    return true;
}

void LoginLockout::clear() {
    m_index.clear();
    m_entries.clear();
}

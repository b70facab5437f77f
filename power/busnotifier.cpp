// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/busnotifier.h"

#include "platform/dbus.h"

#include <QSocketNotifier>

BusNotifier::BusNotifier(platform::DBusConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BusNotifier::process);
    // Also when the bus can't be reached now: a call made later connects by
    // itself, and its reply is then to be waited for here.
    platform::setBusAfterCall(m_connection, [this] { QTimer::singleShot(0, this, &BusNotifier::process); });
    if (platform::busPollDescriptor(m_connection) < 0)
        return;
    m_started = true;
    // Whatever arrived while the connection was being set up.
    QTimer::singleShot(0, this, &BusNotifier::process);
    rearm();
}

BusNotifier::~BusNotifier() {
    platform::setBusAfterCall(m_connection, {});
}

void BusNotifier::process() {
    if (!m_started) {
        // Only after a call found the bus (which the hook told of).
        if (platform::busPollDescriptor(m_connection) < 0)
            return;
        m_started = true;
    }
    platform::processBusPending(m_connection);
    rearm();
}

// The connection's socket (-1: none); a new one after a reconnection.
void BusNotifier::watch(int fd) {
    delete m_read;
    delete m_write;
    m_read = m_write = nullptr;
    m_fd = fd;
    if (fd < 0)
        return;
    m_read = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    m_write = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    connect(m_read, &QSocketNotifier::activated, this, &BusNotifier::process);
    connect(m_write, &QSocketNotifier::activated, this, &BusNotifier::process);
}

void BusNotifier::rearm() {
    const platform::BusWait wait = platform::nextBusWait(m_connection);
    if (!wait.connected) { // Gone: nothing comes until it is back, on a new socket.
        watch(-1);
        if (wait.unreachable && !m_told) {
            m_told = true;
            emit unreachable();
        }
        if (wait.retryMs >= 0)
            m_timer.start(wait.retryMs);
        else
            m_timer.stop();
        return;
    }
    m_told = false;
    if (const int fd = platform::busPollDescriptor(m_connection); fd != m_fd)
        watch(fd);
    m_read->setEnabled(true);
    m_write->setEnabled(wait.writable);
    if (wait.timeoutMs < 0)
        m_timer.stop();
    else
        m_timer.start(wait.timeoutMs);
}

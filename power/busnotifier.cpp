#include "power/busnotifier.h"

#include "platform/dbus.h"

#include <QSocketNotifier>

BusNotifier::BusNotifier(platform::DBusConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BusNotifier::process);
    const int fd = platform::busPollDescriptor(m_connection);
    if (fd < 0)
        return;
    m_read = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    m_write = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    connect(m_read, &QSocketNotifier::activated, this, &BusNotifier::process);
    connect(m_write, &QSocketNotifier::activated, this, &BusNotifier::process);
    platform::setBusAfterCall(m_connection, [this] { QTimer::singleShot(0, this, &BusNotifier::process); });
    // Whatever arrived while the connection was being set up.
    QTimer::singleShot(0, this, &BusNotifier::process);
    rearm();
}

BusNotifier::~BusNotifier() {
    if (m_read)
        platform::setBusAfterCall(m_connection, {});
}

void BusNotifier::process() {
    if (!m_read)
        return;
    platform::processBusPending(m_connection);
    rearm();
}

void BusNotifier::rearm() {
    const platform::BusWait wait = platform::nextBusWait(m_connection);
    if (!wait.connected) { // Disconnected: nothing more will come.
        m_read->setEnabled(false);
        m_write->setEnabled(false);
        m_timer.stop();
        return;
    }
    m_read->setEnabled(true);
    m_write->setEnabled(wait.writable);
    if (wait.timeoutMs < 0)
        m_timer.stop();
    else
        m_timer.start(wait.timeoutMs);
}

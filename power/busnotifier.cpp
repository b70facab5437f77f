#include "power/busnotifier.h"

#include "platform/dbus.h"

#include <QSocketNotifier>

BusNotifier::BusNotifier(platform::DBusConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BusNotifier::process);
    const int fd = m_connection.pollDescriptor();
    if (fd < 0)
        return;
    m_read = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    m_write = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    connect(m_read, &QSocketNotifier::activated, this, &BusNotifier::process);
    connect(m_write, &QSocketNotifier::activated, this, &BusNotifier::process);
    m_connection.setAfterCall([this] { QTimer::singleShot(0, this, &BusNotifier::process); });
    // Whatever arrived while the connection was being set up.
    QTimer::singleShot(0, this, &BusNotifier::process);
    rearm();
}

BusNotifier::~BusNotifier() {
    if (m_read)
        m_connection.setAfterCall({});
}

void BusNotifier::process() {
    if (!m_read)
        return;
    m_connection.processPending();
    rearm();
}

void BusNotifier::rearm() {
    const platform::DBusConnection::Wait wait = m_connection.nextWait();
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

#include "power/busnotifier.h"

#include "platform/dbus.h"

#include <QSocketNotifier>
#include <climits>
#include <ctime>
#include <poll.h>
#include <systemd/sd-bus.h>

BusNotifier::BusNotifier(platform::DBusConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BusNotifier::process);
    sd_bus* bus = m_connection.get();
    if (!bus)
        return;
    const int fd = sd_bus_get_fd(bus);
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
    sd_bus* bus = m_connection.get();
    if (!bus || !m_read)
        return;
    while (sd_bus_process(bus, nullptr) > 0) {
    }
    rearm();
}

void BusNotifier::rearm() {
    sd_bus* bus = m_connection.get();
    const int events = sd_bus_get_events(bus);
    if (events < 0) { // Disconnected: nothing more will come.
        m_read->setEnabled(false);
        m_write->setEnabled(false);
        m_timer.stop();
        return;
    }
    m_read->setEnabled(true);
    m_write->setEnabled(events & POLLOUT);
    uint64_t until = 0;
    if (sd_bus_get_timeout(bus, &until) < 0 || until == UINT64_MAX) {
        m_timer.stop();
        return;
    }
    // sd_bus_get_timeout() gives an absolute CLOCK_MONOTONIC time in µs.
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t nowUs = uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
    const uint64_t waitMs = until > nowUs ? (until - nowUs + 999) / 1000 : 0;
    m_timer.start(static_cast<int>(waitMs > INT_MAX ? INT_MAX : waitMs));
}

#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace platform {
class DBusConnection;
}

// Drives a D-Bus connection from the Qt event loop, so the tray program
// receives signals and asynchronous replies without threads: the socket the
// connection names is watched with QSocketNotifier and its time-outs with a
// QTimer (platform::nextBusWait). Callbacks run in the event loop. A
// connection whose bus can't be reached leaves the notifier idle.
class BusNotifier : public QObject {
    Q_OBJECT
public:
    explicit BusNotifier(platform::DBusConnection& connection, QObject* parent = nullptr);
    ~BusNotifier() override;

public slots:
    // Dispatches everything that is pending and re-arms the watches. Called
    // by itself after each call made through the connection; call it after a
    // synchronous call made on the bus some other way, which may have read
    // signals into the queue that the socket no longer announces.
    void process();

private:
    void rearm();

    platform::DBusConnection& m_connection;
    QSocketNotifier* m_read = nullptr;
    QSocketNotifier* m_write = nullptr;
    QTimer m_timer;
};

#pragma once

#include <memory>
#include <string>

namespace platform {

class DBusConnection;

// Desktop notifications: the tray icon's balloons.
class Notifications {
public:
    virtual ~Notifications() = default;
    // Shows `text` (UTF-8, lines separated by "\n") under `title` for about
    // `timeoutms` milliseconds (the desktop may round it). Reports nothing:
    // with no notification service the balloon is simply not shown.
    virtual void notify(const std::string& title, const std::string& text, int timeoutms) = 0;
};

class NullNotifications : public Notifications {
public:
    void notify(const std::string&, const std::string&, int) override {}
};

// org.freedesktop.Notifications on the given session bus
// (https://specifications.freedesktop.org/notification-spec/), app name
// "Quellwatt". The call is sent without waiting for its answer, so a slow
// notification service never holds up the program; the bus must be pumped
// (the tray program's BusNotifier) for the answers to be read. Text is
// escaped unless the service says it reads no markup. `sessionBus` may be
// null.
std::unique_ptr<Notifications> makeNotifications(DBusConnection* sessionBus);

// `text` with &, < and > written as entities (for a service that reads markup).
std::string escapenotificationmarkup(const std::string& text);

} // namespace platform

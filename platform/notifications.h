// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

namespace platform {

class DBusConnection;

// Desktop notifications: the tray icon's balloons.
class Notifications {
public:
    virtual ~Notifications() = default;
    enum class Replace { None, Previous };
    // Shows `text` (UTF-8, lines separated by "\n") under `title` for about
    // `timeoutMs` milliseconds (the desktop may round it). Replace::Previous
    // puts it in the place of the notification shown last (one that has gone
    // already is simply not there to replace). Reports nothing: with no
    // notification service the balloon is simply not shown.
    virtual void notify(const std::string& title, const std::string& text, int timeoutMs,
                        Replace replace = Replace::None) = 0;
};

class NullNotifications : public Notifications {
public:
    void notify(const std::string&, const std::string&, int, Replace) override {}
};

// org.freedesktop.Notifications on the given session bus
// (https://specifications.freedesktop.org/notification-spec/), app name
// "Quellwatt", the icon and the desktop entry "quellwatt" (through which the
// desktop shows the program's name and icon). The call is sent without
// waiting for its answer, so a slow notification service never holds up the
// program; the bus must be pumped (the tray program's BusNotifier) for the
// answers to be read, and a replacing notification waits for the answer that
// names the one it replaces. Text is escaped unless the service says it reads
// no markup. `sessionBus` may be null.
std::unique_ptr<Notifications> makeNotifications(DBusConnection* sessionBus);

// `text` with &, < and > written as entities (for a service that reads markup).
std::string escapeNotificationMarkup(const std::string& text);

} // namespace platform

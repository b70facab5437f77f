// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/linux/dbus/dbusconnection.h"
#include "power/busnotifier.h"
#include "tests/support/mockbus.h"

#include <QRegularExpression>
#include <memory>
#include <systemd/sd-bus.h>

// The program's side of a mock portal: a session bus connection pumped by
// the event loop, as in the tray program.
struct PortalRig {
    explicit PortalRig(const QStringList& mocks = {"portal"}, const QList<QPair<QString, QString>>& parameters = {})
        : bus(mocks, parameters) {
        if (bus.isRunning()) {
            session = platform::DBusConnection::openSession();
            pump = std::make_unique<BusNotifier>(*session);
        }
    }
    bool ready() const { return bus.isRunning() && session && session->get(); }

    // A method of the mock portal's own interface (org.freedesktop.DBus.Mock).
    QString control(const QString& member, const QString& args) {
        return bus.call(MockBus::Bus::Session, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                        "org.freedesktop.DBus.Mock." + member, args);
    }
    // The portal's calls but those of the test's own control.
    QStringList portalCalls() {
        QStringList calls = bus.calls("portal");
        calls.removeIf([](const QString& c) {
            return c.startsWith("SetScreenshotAnswer") || c.startsWith("Activate ") || c.startsWith("Bound ");
        });
        return calls;
    }
    // The handle_token of a recorded call's options.
    static QString token(const QString& call, const QString& key = QStringLiteral("handle_token")) {
        const auto match = QRegularExpression(QStringLiteral("\"%1\": \"([^\"]*)\"").arg(key)).match(call);
        return match.captured(1);
    }

    // The Request (or Session) object the portal makes for a call of this connection.
    QString requestPath(const QString& token, const QString& kind = QStringLiteral("request")) const {
        const char* unique = nullptr;
        sd_bus_get_unique_name(session->get(), &unique);
        return QStringLiteral("/org/freedesktop/portal/desktop/%1/%2/%3")
            .arg(kind, QString::fromLatin1(unique + 1).replace(u'.', u'_'), token);
    }

    MockBus bus;
    std::unique_ptr<platform::DBusConnection> session;
    std::unique_ptr<BusNotifier> pump;
};

// How many `member` signals of `interface` the rig's connection has
// dispatched so far, from any sender: the program's own handlers have run
// for each, as they run in the same dispatch.
class DispatchedSignals {
public:
    DispatchedSignals(PortalRig& rig, const char* interface, const char* member) {
        sd_bus_match_signal(rig.session->get(), &m_slot, nullptr, nullptr, interface, member, &DispatchedSignals::seen,
                            this);
        rig.pump->process(); // the match was a call of its own
    }
    ~DispatchedSignals() { sd_bus_slot_unref(m_slot); }
    DispatchedSignals(const DispatchedSignals&) = delete;
    DispatchedSignals& operator=(const DispatchedSignals&) = delete;
    int count() const { return m_count; }

private:
    // 0: the message goes on to the other handlers.
    static int seen(sd_bus_message*, void* self, sd_bus_error*) {
        ++static_cast<DispatchedSignals*>(self)->m_count;
        return 0;
    }
    sd_bus_slot* m_slot = nullptr;
    int m_count = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/dbus/dbusconnection.h"
#include "platform/session.h"

#include <cstdlib>
#include <memory>
#include <optional>

// The exact calls:
//   logOff(false)  session bus: org.gnome.SessionManager /org/gnome/SessionManager
//                  org.gnome.SessionManager.Logout(mode = 1: no confirmation
//                  dialog; applications that inhibit the log off are asked and
//                  may object)
//   logOff(true)   the same Logout(mode = 2: forceful, inhibitors ignored)
//                  Without a session manager on the session bus (absent, not
//                  refusing) both end the session through logind instead:
//                  system bus org.freedesktop.login1 /org/freedesktop/login1
//                  org.freedesktop.login1.Manager.TerminateSession("auto").
//   lock()         logind Manager.LockSession("auto")
//   switchUser()   system bus org.freedesktop.DisplayManager, the seat object
//                  $XDG_SEAT_PATH (default /org/freedesktop/DisplayManager/Seat0),
//                  org.freedesktop.DisplayManager.Seat.SwitchToGreeter()
//   screenSaver()  session bus org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver
//                  org.freedesktop.ScreenSaver.SetActive(true); true when it answered
// A service that answers with an error refused: RequestOptions::refused is
// told (the screen saver's answer is its result alone, as no screen saver
// and a refusing one look the same to its caller). With
// RequestOptions::asynchronous (the tray program) no request waits for its
// answer: a refusal, the session manager's absence (and so the fallback to
// TerminateSession) and the screen saver's answer are dealt with when the
// answer comes.
//
// logind's session name "auto" is the caller's own session, or, for a caller
// outside any session (a user service), the user's graphical session:
// https://www.freedesktop.org/software/systemd/man/org.freedesktop.login1.html
// The session manager's Logout modes:
// https://gitlab.gnome.org/GNOME/gnome-session/-/blob/main/gnome-session/org.gnome.SessionManager.xml
// The display manager's seat: https://github.com/canonical/lightdm (org.freedesktop.DisplayManager.Seat).
// The screen saver: https://specifications.freedesktop.org/idle-inhibit-spec/latest/

namespace platform {
namespace {

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";
constexpr const char* kOwnSession = "auto";

constexpr unsigned kLogoutNoConfirmation = 1;
constexpr unsigned kLogoutForceful = 2;

class DesktopSession : public Session {
public:
    DesktopSession(DBusConnection* systemBus, DBusConnection* sessionBus, RequestOptions options)
        : m_system(systemBus), m_session(sessionBus), m_options(std::move(options)) {}

    bool logOff(bool force) override {
        const unsigned mode = force ? kLogoutForceful : kLogoutNoConfirmation;
        // Copies: with RequestOptions::asynchronous it runs when the session
        // manager's answer comes.
        const auto endSession = [system = m_system, options = m_options] {
            return system && callAs(*system, options.asynchronous, tellRefusal(options, kLogind, "TerminateSession"), 0,
                                    kLogind, kLogindPath, kLogindManager, "TerminateSession", "s", kOwnSession);
        };
        if (!m_session)
            return endSession();
        // Set when the session manager turned out absent: the fallback's result.
        auto ended = std::make_shared<std::optional<bool>>();
        const bool accepted = callAs(
            *m_session, m_options.asynchronous,
            [told = tellRefusal(m_options, "org.gnome.SessionManager", "Logout"), endSession,
             ended](DBusConnection::Answer& answer) {
                if (answer.result == CallResult::Absent)
                    *ended = endSession();
                else
                    told(answer);
            },
            0, "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Logout", "u",
            mode);
        return ended->has_value() ? **ended : accepted;
    }

    void lock() override {
        if (m_system)
            callAs(*m_system, m_options.asynchronous, tellRefusal(m_options, kLogind, "LockSession"), 0, kLogind,
                   kLogindPath, kLogindManager, "LockSession", "s", kOwnSession);
    }

    void switchUser() override {
        if (!m_system)
            return;
        const char* seat = std::getenv("XDG_SEAT_PATH");
        if (!seat || !*seat)
            seat = "/org/freedesktop/DisplayManager/Seat0";
        callAs(*m_system, m_options.asynchronous,
               tellRefusal(m_options, "org.freedesktop.DisplayManager", "SwitchToGreeter"), 0,
               "org.freedesktop.DisplayManager", seat, "org.freedesktop.DisplayManager.Seat", "SwitchToGreeter",
               nullptr);
    }

    bool screenSaver(std::function<void(bool)> answered) override {
        const auto tell = [answered = std::move(answered)](DBusConnection::Answer& answer) {
            if (answered)
                answered(answer.result == CallResult::Ok);
        };
        if (!m_session) {
            DBusConnection::Answer none;
            tell(none);
            return false;
        }
        return callAs(*m_session, m_options.asynchronous, tell, 0, "org.freedesktop.ScreenSaver",
                      "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "SetActive", "b", 1);
    }

private:
    DBusConnection* m_system;
    DBusConnection* m_session;
    RequestOptions m_options;
};

} // namespace

std::unique_ptr<Session> makeSession(DBusConnection* systemBus, DBusConnection* sessionBus, RequestOptions options) {
    if (!systemBus && !sessionBus)
        return std::make_unique<NullSession>();
    return std::make_unique<DesktopSession>(systemBus, sessionBus, std::move(options));
}

} // namespace platform

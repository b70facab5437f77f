#include "platform/linux/dbusconnection.h"
#include "platform/session.h"

#include <cstdlib>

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
// and a refusing one look the same to its caller).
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
        CallResult r = CallResult::Absent;
        if (m_session)
            r = told(*m_session, "org.gnome.SessionManager", "Logout",
                     m_session->call("org.gnome.SessionManager", "/org/gnome/SessionManager",
                                     "org.gnome.SessionManager", "Logout", "u", mode));
        if (r != CallResult::Absent)
            return r == CallResult::Ok;
        return m_system && told(*m_system, kLogind, "TerminateSession",
                                m_system->call(kLogind, kLogindPath, kLogindManager, "TerminateSession", "s",
                                               kOwnSession)) == CallResult::Ok;
    }

    void lock() override {
        if (m_system)
            told(*m_system, kLogind, "LockSession",
                 m_system->call(kLogind, kLogindPath, kLogindManager, "LockSession", "s", kOwnSession));
    }

    void switchUser() override {
        if (!m_system)
            return;
        const char* seat = std::getenv("XDG_SEAT_PATH");
        if (!seat || !*seat)
            seat = "/org/freedesktop/DisplayManager/Seat0";
        told(*m_system, "org.freedesktop.DisplayManager", "SwitchToGreeter",
             m_system->call("org.freedesktop.DisplayManager", seat, "org.freedesktop.DisplayManager.Seat",
                            "SwitchToGreeter"));
    }

    bool screenSaver() override {
        return m_session && m_session->call("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                            "org.freedesktop.ScreenSaver", "SetActive", "b", 1) == CallResult::Ok;
    }

private:
    CallResult told(const DBusConnection& bus, const char* service, const char* member, CallResult result) {
        return reportRefusal(m_options, bus, service, member, result);
    }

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

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tests/support/mockbus.h"

// The real power-profiles-daemon refuses a profile it doesn't offer;
// dbusmock's template takes anything and doesn't record property writes.
// This replaces the mock's Properties.Set with one that refuses as the daemon
// does and is recorded among its calls ("Set [iface, name, value]").
// Returns false when the mock would not take it.
inline bool makePpdStrict(MockBus& bus) {
    static const char* const kStrictSet =
        R"x(('org.freedesktop.DBus.Properties', 'Set', 'ssv', '', )x"
        R"x("if args[1] == 'ActiveProfile' and str(args[2]) not in list(map(lambda p: str(p['Profile']), )x"
        R"x(self.props['net.hadess.PowerProfiles']['Profiles'])): raise dbus.exceptions.DBusException()x"
        R"x('Invalid profile name', name='org.freedesktop.DBus.Error.InvalidArgs')\nself.Set(args[0], args[1], args[2])"))x";
    return !bus.call(MockBus::Bus::System, "net.hadess.PowerProfiles", "/net/hadess/PowerProfiles",
                     "org.freedesktop.DBus.Mock.AddMethod", kStrictSet)
                .startsWith("error");
}

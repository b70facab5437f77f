// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/useridle.h"

namespace platform {

// logind's IdleHint and IdleSinceHintMonotonic of the caller's session
// (org.freedesktop.login1.Session, found by GetSessionByPID): while the hint
// is set, a monotonic timer at the moment the user went away plus the time.
std::unique_ptr<UserIdleWatch> makeLogindIdleWatch(DBusConnection& systemBus);

} // namespace platform

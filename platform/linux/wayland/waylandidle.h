// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/useridle.h"

namespace platform {

// The compositor's ext-idle-notify-v1 (an idle notification for the first
// seat with the time as its timeout), or null when the compositor named by
// $WAYLAND_DISPLAY can't be reached or does not offer it.
std::unique_ptr<UserIdleWatch> makeWaylandIdleWatch();

} // namespace platform

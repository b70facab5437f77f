// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

// The X server's and libxcb's errors in words, for the diagnostics lines
// (platform/diagnostics.h).
namespace platform {

// The core protocol's error codes: "BadAccess" for 10;
// https://www.x.org/releases/current/doc/xproto/x11protocol.html#Errors
// An extension's own code gives "an extension's error".
const char* x11ErrorName(std::uint8_t code);

// Why xcb_connect() gave no connection (xcb_connection_has_error()'s code).
const char* x11ConnectionProblem(int code);

// The display a connection to `displayName` goes to: itself, or $DISPLAY
// when it is empty.
const char* x11DisplayShown(const std::string& displayName);

} // namespace platform

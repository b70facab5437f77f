// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The service manager that started the tray program (systemd, for a user
// unit of Type=notify) waits to hear that the program is up.
namespace platform {

// Tells it so ("READY=1" on $NOTIFY_SOCKET), and takes the variable out of
// the environment, so that the programs started later don't inherit it.
// Nothing happens where no service manager waits.
void notifyServiceManagerReady();

} // namespace platform

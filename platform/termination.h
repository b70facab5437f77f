// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The request to end the program that the system or the desktop sends
// (SIGTERM), turned into a descriptor an event loop can watch.
namespace platform {

// Installs the handler; the descriptor becomes readable at each request.
// -1 when it can't be made (the request then ends the process as before).
int watchTerminationRequests();

// Takes one request from the descriptor, so it is not announced again.
void takeTerminationRequest(int descriptor);

} // namespace platform

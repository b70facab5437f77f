// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/termination.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

int g_termination[2] = {-1, -1};

// A signal handler may only write: the byte wakes the event loop.
void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_termination[1], &byte, 1);
}

} // namespace

int watchTerminationRequests() {
    if (g_termination[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_termination) != 0)
        return -1;
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    return g_termination[0];
}

void takeTerminationRequest(int descriptor) {
    char byte;
    [[maybe_unused]] const ssize_t read = ::read(descriptor, &byte, 1);
}

} // namespace platform

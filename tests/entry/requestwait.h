// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/instance.h"

#include <poll.h>
#include <string>
#include <unistd.h>

// The request waiting on `listening` now, read to its end within `ms`
// (tests only: the tray program never waits for a sender). Empty when none
// waits or it did not come whole.
inline std::string takeRequest(int listening, int ms = 5000) {
    const int fd = platform::acceptRequest(listening);
    if (fd < 0)
        return {};
    std::string buffer, request;
    pollfd readable{fd, POLLIN, 0};
    platform::RequestRead read;
    while ((read = platform::readRequest(fd, buffer, request)) == platform::RequestRead::Waiting &&
           poll(&readable, 1, ms) > 0) {
    }
    close(fd);
    return read == platform::RequestRead::Complete ? request : std::string();
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/servicemanager.h"

#include <systemd/sd-daemon.h>

namespace platform {

void notifyServiceManagerReady() {
    sd_notify(1, "READY=1");
}

} // namespace platform

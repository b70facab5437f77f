// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/cpucounters.h"

namespace platform {

void NullCpuCounters::read(std::vector<CpuTimes>& instances) {
    if (instances.empty())
        instances.resize(1);
}

} // namespace platform

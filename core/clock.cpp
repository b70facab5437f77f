// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/clock.h"

#include "core/localtime.h"

double SystemClock::now() const {
    return currentLocalDayCount();
}

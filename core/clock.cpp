#include "core/clock.h"

#include "core/localtime.h"

double SystemClock::now() const {
    return currentLocalDayCount();
}

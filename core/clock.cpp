#include "core/clock.h"

#include "core/daycount.h"

double SystemClock::now() const {
    return toDayCount(QDateTime::currentDateTime());
}

#include "scheduler/clock.h"

#include "scheduler/daycount.h"

double SystemClock::now() const {
    return todaycount(QDateTime::currentDateTime());
}

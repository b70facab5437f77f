// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>

// The local wall clock now, as QDateTime::currentDateTime() reads it, without
// the C library's look-up of the zone at every reading (glibc stats the zone
// file, /etc/localtime, each time it converts to local time). The offset
// from UTC is kept until the next moment it changes, found through the C
// library, and looked up again when the zone file or its folder changes (a
// watch on both) or TZ is set to another value. Away from the main thread,
// or before the application object exists, the clock is read as before.
//
// The moment now with the local offset: date(), time() and the instant are
// those of QDateTime::currentDateTime(); its spec is that offset from UTC.
QDateTime currentLocalDateTime();
// toDayCount(currentLocalDateTime()).
double currentLocalDayCount();
// The local offset from UTC, in seconds, at `epochMs` (milliseconds since
// the epoch): QDateTime::fromMSecsSinceEpoch(epochMs).offsetFromUtc(), kept
// as above.
int localOffsetAt(qint64 epochMs);
// How many times the offset was looked up through the C library (for tests).
int localTimeLookUps();

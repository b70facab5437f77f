#pragma once

#include <QString>
#include <QtGlobal>

// The few socket steps that Qt does not expose: a listening socket whose
// failure names the step and the system's error number, and a half-close.
// POSIX calls (Winsock offers the same ones).

// Opens a non-blocking IPv4 TCP socket listening on addr:port. Returns its
// descriptor, or -1 with `error` set to "<description> (#<number> in <step>)".
qintptr openListeningSocket(const QString& addr, const QString& port, int backlog, QString& error);

// Sends what the system takes at once without blocking; the number of bytes
// taken (0 when none, or on an error, which the socket's owner then meets).
qint64 sendNow(qintptr descriptor, const char* data, qint64 size);

// No more sending on the connection; reading goes on until the peer closes.
void shutdownSending(qintptr descriptor);

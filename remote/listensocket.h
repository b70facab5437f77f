#pragma once

#include <QString>
#include <QtGlobal>

// The few socket steps that Qt does not expose: a listening socket whose
// failure names the step and the system's error number, and a half-close.
// POSIX calls (Winsock offers the same ones).

// The longest listen backlog the system offers (SOMAXCONN).
int maxListenBacklog();

// Opens a non-blocking IPv4 TCP socket listening on addr:port. Returns its
// descriptor, or -1 with `error` set to "<description> (#<number> in <step>)".
qintptr openListeningSocket(const QString& addr, const QString& port, int backlog, QString& error);

enum class AcceptResult {
    Accepted,       // `descriptor` is the new connection's
    NoneWaiting,    // nothing to accept now
    Gone,           // a connection left before it was taken; try the next
    OutOfResources, // no descriptor or memory for it (EMFILE, ENFILE, ENOBUFS, ENOMEM)
    Failed,         // any other error
};

// Takes one waiting connection from a non-blocking listening socket; the
// new descriptor is close-on-exec.
AcceptResult acceptConnection(qintptr listeningDescriptor, qintptr& descriptor);

// True when a connection waits to be accepted on the listening socket (a
// look that needs no new descriptor).
bool connectionWaiting(qintptr listeningDescriptor);

// Sends what the system takes at once without blocking; the number of bytes
// taken (0 when none, or on an error, which the socket's owner then meets).
qint64 sendNow(qintptr descriptor, const char* data, qint64 size);

// No more sending on the connection; reading goes on until the peer closes.
void shutdownSending(qintptr descriptor);

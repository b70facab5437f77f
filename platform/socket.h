// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

// The socket steps the HTTP server takes on descriptors of its own: a
// listening socket whose failure names the step and the system's error
// number, accepting, reading and sending without blocking, a half-close
// and the close. Descriptors are the system's (a Winsock SOCKET fits in
// std::intptr_t too).
namespace platform {

// The address another machine of the local network reaches this one at: the
// first IPv4 address of an interface that is up and not the loopback, a
// private one (10/8, 172.16/12, 192.168/16) before others, dotted; empty
// when there is none.
std::string lanAddress();

// The longest listen backlog the system offers (SOMAXCONN).
int maxListenBacklog();

// Opens a non-blocking IPv4 TCP socket listening on address:port (a port
// outside 1..65535 or an address that is not a dotted IPv4 one fails the
// "Bind" step). Returns its descriptor, or -1 with `error` set to
// "<description> (#<number> in <step>)", the description in the locale's
// character set.
std::intptr_t openListeningSocket(const std::string& address, int port, int backlog, std::string& error);

enum class AcceptResult {
    Accepted,       // `descriptor` is the new connection's
    NoneWaiting,    // nothing to accept now
    Gone,           // a connection left before it was taken; try the next
    OutOfResources, // no descriptor or memory for it (EMFILE, ENFILE, ENOBUFS, ENOMEM)
    Failed,         // any other error
};

// Takes one waiting connection from a non-blocking listening socket; the
// new descriptor is close-on-exec.
AcceptResult acceptConnection(std::intptr_t listeningDescriptor, std::intptr_t& descriptor);

// True when a connection waits to be accepted on the listening socket (a
// look that needs no new descriptor).
bool connectionWaiting(std::intptr_t listeningDescriptor);

// The first byte waiting on a connection, left there for the next read:
// 0..255, -1 while none has come, -2 once the peer has closed or on an error.
int peekFirstByte(std::intptr_t descriptor);

// Sends what the system takes at once without blocking: the number of
// bytes taken, 0 when it takes none now, -1 when the connection is lost.
std::int64_t sendNow(std::intptr_t descriptor, const char* data, std::int64_t size);

// What receiveNow() tells besides a count of bytes.
constexpr std::int64_t kNothingYet = -1; // nothing has come; try again when readable
constexpr std::int64_t kPeerClosed = 0;  // the peer sends no more (its half-close or close)
constexpr std::int64_t kConnectionLost = -2;

// Reads what has come, at most `size` bytes, without blocking: the number of
// bytes read, or one of the values above.
std::int64_t receiveNow(std::intptr_t descriptor, char* data, std::int64_t size);

// The address of a connection's peer as text ("192.168.1.20"); empty when
// the system does not know it.
std::string peerAddress(std::intptr_t descriptor);

// Sends small writes at once, without waiting to join them to later ones
// (TCP_NODELAY): an answer goes out whole, its head and body together.
void setLowDelay(std::intptr_t descriptor);

// No more sending on the connection; reading goes on until the peer closes.
void shutdownSending(std::intptr_t descriptor);

// Closes a descriptor (a listening socket, or a connection never handed on).
void closeSocket(std::intptr_t descriptor);

} // namespace platform

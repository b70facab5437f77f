// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

std::string socketError(int number, const char* step) {
    return std::string(std::strerror(number)) + " (#" + std::to_string(number) + " in " + step + ')';
}

} // namespace

std::string lanAddress() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    std::string best;
    bool bestPrivate = false;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) ||
            (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const in_addr address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
        const std::uint32_t a = ntohl(address.s_addr);
        const bool isPrivate = (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1) || (a >> 16) == ((192u << 8) | 168);
        if (!best.empty() && (bestPrivate || !isPrivate))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &address, text, sizeof text)) {
            best = text;
            bestPrivate = isPrivate;
        }
    }
    ::freeifaddrs(list);
    return best;
}

int maxListenBacklog() {
    // The kernel lowers it to net.core.somaxconn where that is smaller.
    return SOMAXCONN;
}

std::intptr_t openListeningSocket(const std::string& address, int port, int backlog, std::string& error) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    if (port <= 0 || port > 65535 || inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) {
        error = socketError(EINVAL, "Bind");
        return -1;
    }
    sa.sin_port = htons(std::uint16_t(port));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = socketError(errno, "Socket");
        return -1;
    }
    // Restarting the server must not wait for old connections in TIME_WAIT;
    // a port that another program listens on still fails to bind.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        error = socketError(errno, "Bind");
        ::close(fd);
        return -1;
    }
    if (::listen(fd, backlog) != 0) {
        error = socketError(errno, "Listen");
        ::close(fd);
        return -1;
    }
    return fd;
}

AcceptResult acceptConnection(std::intptr_t listeningDescriptor, std::intptr_t& descriptor) {
    const int fd = ::accept4(int(listeningDescriptor), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
        descriptor = fd;
        return AcceptResult::Accepted;
    }
    switch (errno) {
    case EAGAIN:
#if EAGAIN != EWOULDBLOCK
    case EWOULDBLOCK:
#endif
        return AcceptResult::NoneWaiting;
    case EINTR:
    case ECONNABORTED:
    // Network errors of the connection itself, which accept(2) on Linux
    // passes on: like a connection that left.
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
        return AcceptResult::Gone;
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
        return AcceptResult::OutOfResources;
    default:
        return AcceptResult::Failed;
    }
}

bool connectionWaiting(std::intptr_t listeningDescriptor) {
    pollfd p{int(listeningDescriptor), POLLIN, 0};
    return listeningDescriptor >= 0 && ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

int peekFirstByte(std::intptr_t descriptor) {
    unsigned char byte = 0;
    ssize_t n = 0;
    do
        n = ::recv(int(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n == 1)
        return byte;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? -1 : -2;
}

std::int64_t sendNow(std::intptr_t descriptor, const char* data, std::int64_t size) {
    if (descriptor < 0 || size <= 0)
        return 0;
    ssize_t n = 0;
    do
        n = ::send(int(descriptor), data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n >= 0)
        return n;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS ? 0 : -1;
}

std::int64_t receiveNow(std::intptr_t descriptor, char* data, std::int64_t size) {
    if (descriptor < 0)
        return kConnectionLost;
    ssize_t n = 0;
    do
        n = ::recv(int(descriptor), data, size_t(size), MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n >= 0)
        return n; // 0: the peer's end of stream (kPeerClosed)
    return errno == EAGAIN || errno == EWOULDBLOCK ? kNothingYet : kConnectionLost;
}

std::string peerAddress(std::intptr_t descriptor) {
    sockaddr_storage sa{};
    socklen_t length = sizeof sa;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&sa), &length) != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    const char* written = nullptr;
    if (sa.ss_family == AF_INET)
        written = ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&sa)->sin_addr, text, sizeof text);
    else if (sa.ss_family == AF_INET6)
        written = ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&sa)->sin6_addr, text, sizeof text);
    return written ? std::string(text) : std::string();
}

void setLowDelay(std::intptr_t descriptor) {
    const int on = 1;
    ::setsockopt(int(descriptor), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void shutdownSending(std::intptr_t descriptor) {
    if (descriptor >= 0)
        ::shutdown(int(descriptor), SHUT_WR);
}

void closeSocket(std::intptr_t descriptor) {
    if (descriptor >= 0)
        ::close(int(descriptor));
}

} // namespace platform

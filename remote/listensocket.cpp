#include "remote/listensocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString socketError(int number, const char* step) {
    return QString::fromLocal8Bit(std::strerror(number)) + QStringLiteral(" (#") + QString::number(number) +
           QStringLiteral(" in ") + QLatin1String(step) + QLatin1Char(')');
}

} // namespace

int maxListenBacklog() {
    // The kernel lowers it to net.core.somaxconn where that is smaller.
    return SOMAXCONN;
}

qintptr openListeningSocket(const QString& addr, const QString& port, int backlog, QString& error) {
    bool ok = false;
    const uint number = port.trimmed().toUInt(&ok, 10);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    if (!ok || number == 0 || number > 65535 || inet_pton(AF_INET, addr.toLatin1().constData(), &sa.sin_addr) != 1) {
        error = socketError(EINVAL, "Bind");
        return -1;
    }
    sa.sin_port = htons(quint16(number));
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

AcceptResult acceptConnection(qintptr listeningDescriptor, qintptr& descriptor) {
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

bool connectionWaiting(qintptr listeningDescriptor) {
    pollfd p{int(listeningDescriptor), POLLIN, 0};
    return listeningDescriptor >= 0 && ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

qint64 sendNow(qintptr descriptor, const char* data, qint64 size) {
    if (descriptor < 0 || size <= 0)
        return 0;
    const ssize_t n = ::send(int(descriptor), data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
    return n > 0 ? n : 0;
}

void shutdownSending(qintptr descriptor) {
    if (descriptor >= 0)
        ::shutdown(int(descriptor), SHUT_WR);
}

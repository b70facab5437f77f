// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QList>
#include <QProcess>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A plain loopback TCP client for tests of a server in this same process:
// every wait spins the event loop so the server can answer meanwhile.
class RawClient {
public:
    RawClient() = default;
    explicit RawClient(quint16 port) { connectTo(port); }
    ~RawClient() { close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // Connects without blocking the event loop, so that a server in this
    // process with a short listen backlog accepts meanwhile.
    // `source`: the loopback address to come from (127.0.0.2 is another
    // peer for the server than 127.0.0.1). A receive buffer of
    // `receiveBuffer` bytes (0: the system's) keeps what the system takes
    // for a client that does not read small.
    bool connectTo(quint16 port, int timeoutMs = 10000, const char* source = nullptr, int receiveBuffer = 0) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        if (source) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            ::inet_pton(AF_INET, source, &from.sin_addr);
            if (::bind(m_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0)
                return false;
        }
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0)
            return true;
        if (errno != EINPROGRESS)
            return false;
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            pollfd p{m_fd, POLLOUT, 0};
            if (::poll(&p, 1, 0) == 1) {
                int error = 0;
                socklen_t len = sizeof error;
                ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len);
                return error == 0;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return false;
    }
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // Ends this side's sending; the server's answers still come.
    void halfClose() { ::shutdown(m_fd, SHUT_WR); }

    bool send(const QByteArray& bytes) {
        qsizetype done = 0;
        QDeadlineTimer deadline(10000);
        while (done < bytes.size() && !deadline.hasExpired()) {
            const ssize_t n = ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EAGAIN)
                return false;
            else
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return done == bytes.size();
    }

    // Reads what is there now (no event loop).
    void pull() {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0)
                m_in.append(buf, n);
            else {
                // A reset ends the connection as a close does.
                if (n == 0 || errno == ECONNRESET)
                    m_eof = true;
                return;
            }
        }
    }

    // One whole answer (head and, unless `head` only, its Content-Length
    // body), or what arrived before the time ran out.
    QByteArray answer(bool withBody = true, int timeoutMs = 10000) {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            pull();
            const qsizetype end = m_in.indexOf("\r\n\r\n");
            if (end >= 0) {
                qsizetype total = end + 4;
                if (withBody) {
                    const qsizetype cl = m_in.left(end).indexOf("\r\nContent-Length: ");
                    if (cl >= 0)
                        total += m_in.mid(cl + 18, m_in.indexOf("\r\n", cl + 2) - cl - 18).toLongLong();
                }
                if (m_in.size() >= total) {
                    const QByteArray one = m_in.left(total);
                    m_in.remove(0, total);
                    return one;
                }
            }
            if (m_eof || deadline.hasExpired()) {
                const QByteArray rest = m_in;
                m_in.clear();
                return rest;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    // True when the server ended its sending side within the time.
    bool waitEof(int timeoutMs = 10000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            pull();
            if (m_eof)
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return false;
    }
    QByteArray pending() const { return m_in; }
    // The server ended its sending side (seen by pull() or a wait).
    bool atEof() const { return m_eof; }

    // Bytes already waiting in the socket, without reading them.
    QByteArray peek() const {
        QByteArray buf(1 << 20, '\0');
        const ssize_t n = ::recv(m_fd, buf.data(), size_t(buf.size()), MSG_DONTWAIT | MSG_PEEK);
        return n > 0 ? buf.left(n) : QByteArray();
    }

    // The descriptor of this connection's other end when the server is in
    // this same process, or -1.
    int serverEnd() const {
        sockaddr_in mine{};
        socklen_t len = sizeof mine;
        if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&mine), &len) != 0)
            return -1;
        for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
            const int fd = name.toInt();
            sockaddr_in peer{};
            len = sizeof peer;
            if (fd != m_fd && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0 &&
                peer.sin_family == AF_INET && peer.sin_port == mine.sin_port &&
                peer.sin_addr.s_addr == mine.sin_addr.s_addr)
                return fd;
        }
        return -1;
    }

private:
    int m_fd = -1;
    QByteArray m_in;
    bool m_eof = false;
};

// The header lines of an answer without their CRs, status line first.
inline QList<QByteArray> headerLines(const QByteArray& answer) {
    QList<QByteArray> out = answer.left(answer.indexOf("\r\n\r\n")).split('\n');
    for (QByteArray& line : out)
        if (line.endsWith('\r'))
            line.chop(1);
    return out;
}

// What follows an answer's head.
inline QByteArray bodyOf(const QByteArray& answer) {
    return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}

// A loopback port nobody listens on right now.
inline quint16 freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(fd);
    return ntohs(sa.sin_port);
}

// Runs a client program while this event loop keeps serving (its end ends
// the wait, 30 s at most); its output and error output together.
inline QByteArray runClient(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted(30000))
        return "not started";
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    if (p.state() != QProcess::NotRunning)
        loop.exec();
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAllStandardOutput() + p.readAllStandardError();
}

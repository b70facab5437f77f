// SPDX-License-Identifier: GPL-3.0-or-later

#include "notifysocket.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

NotifySocket::NotifySocket() {
    if (!m_dir.isValid())
        return;
    m_path = QFile::encodeName(m_dir.filePath(QStringLiteral("notify")));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(m_path.size()) >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, m_path.constData(), size_t(m_path.size()));
    m_socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

NotifySocket::~NotifySocket() {
    if (m_socket >= 0)
        ::close(m_socket);
}

void NotifySocket::addTo(QProcessEnvironment& environment) const {
    environment.insert(QStringLiteral("NOTIFY_SOCKET"), QFile::decodeName(m_path));
}

int NotifySocket::times(const QByteArray& line) {
    char message[4096];
    ssize_t length = 0;
    while (m_socket >= 0 && (length = ::recv(m_socket, message, sizeof message, 0)) > 0)
        m_lines += QByteArray(message, int(length)).split('\n');
    return int(m_lines.count(line));
}

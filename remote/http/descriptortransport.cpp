// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/descriptortransport.h"

#include "platform/socket.h"

#include <QSocketNotifier>

DescriptorTransport::DescriptorTransport(qintptr descriptor)
    : m_descriptor(descriptor), m_peer(QString::fromStdString(platform::peerAddress(descriptor))),
      m_readNotifier(std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read)) {
    platform::setLowDelay(descriptor);
    QObject::connect(m_readNotifier.get(), &QSocketNotifier::activated, m_readNotifier.get(), [this] {
        if (m_listener)
            m_listener->transportReadable();
    });
}

DescriptorTransport::~DescriptorTransport() {
    abort();
}

void DescriptorTransport::setReading(bool on) {
    if (m_reading == on)
        return;
    m_reading = on;
    m_readNotifier->setEnabled(on);
}

qint64 DescriptorTransport::read(char* data, qint64 size) {
    if (m_descriptor < 0 || m_peerClosed)
        return -1;
    const qint64 n = platform::receiveNow(m_descriptor, data, size);
    if (n > 0)
        return n;
    if (n == platform::kNothingYet)
        return 0;
    // The end of the peer's stream stays readable for ever: no more events.
    m_peerClosed = true;
    setReading(false);
    if (n == platform::kConnectionLost)
        lose();
    return -1;
}

void DescriptorTransport::pauseReading() {
    setReading(false);
}

bool DescriptorTransport::resumeReading() {
    // Level-triggered: bytes the system holds are told of at once.
    if (m_descriptor >= 0 && !m_peerClosed)
        setReading(true);
    return false;
}

void DescriptorTransport::write(const char* data, qint64 size) {
    if (m_descriptor < 0 || size <= 0)
        return;
    qint64 sent = 0;
    if (unsent() == 0) {
        sent = platform::sendNow(m_descriptor, data, size);
        if (sent < 0) {
            lose();
            return;
        }
        if (sent == size)
            return;
        m_out.clear();
        m_outPos = 0;
    }
    m_out.append(data + sent, size - sent);
    if (!m_writeNotifier) {
        m_writeNotifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Write);
        QObject::connect(m_writeNotifier.get(), &QSocketNotifier::activated, m_writeNotifier.get(),
                         [this] { onWritable(); });
    }
    m_writeNotifier->setEnabled(true);
}

void DescriptorTransport::onWritable() {
    const qint64 sent = platform::sendNow(m_descriptor, m_out.constData() + m_outPos, unsent());
    if (sent < 0) {
        lose();
        return;
    }
    m_outPos += sent;
    if (unsent() == 0) {
        // Its memory goes back at once: a connection between answers holds none.
        m_out = QByteArray();
        m_outPos = 0;
        m_writeNotifier->setEnabled(false);
        if (m_finishWhenSent)
            platform::shutdownSending(m_descriptor);
    } else if (m_outPos > 65536) {
        m_out.remove(0, m_outPos);
        m_outPos = 0;
    }
    if (sent > 0 && m_listener)
        m_listener->transportWritten();
}

void DescriptorTransport::finishSending() {
    if (m_descriptor < 0)
        return;
    if (unsent() == 0)
        platform::shutdownSending(m_descriptor);
    else
        m_finishWhenSent = true;
}

void DescriptorTransport::abort() {
    if (m_descriptor < 0)
        return;
    // The notifiers stop before their descriptor goes; they are deleted with
    // the transport (this may run inside one of their signals).
    m_readNotifier->setEnabled(false);
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
    platform::closeSocket(m_descriptor);
    m_descriptor = -1;
    m_out = QByteArray();
    m_outPos = 0;
}

void DescriptorTransport::lose() {
    abort();
    if (m_listener)
        m_listener->transportLost();
}

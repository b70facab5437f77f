// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/http/httptransport.h"

#include <QByteArray>

#include <memory>

class QSocketNotifier;

// Plain TCP on the connection's own descriptor, read straight into the
// request reader's chunk: no socket object and no read buffer of its own
// per connection (Qt's socket keeps a 16 KiB read chunk for each), so an
// open connection costs little more than its request reader. What the
// system does not take at once waits here until it is writable.
class DescriptorTransport final : public HttpTransport {
public:
    // Takes the descriptor; closes it when destroyed or aborted.
    explicit DescriptorTransport(qintptr descriptor);
    ~DescriptorTransport() override;

    qint64 read(char* data, qint64 size) override;
    void pauseReading() override;
    bool resumeReading() override;
    void write(const char* data, qint64 size) override;
    qint64 unsent() const override { return m_out.size() - m_outPos; }
    void finishSending() override;
    void abort() override;
    QHostAddress peerAddress() const override { return m_peer; }
    bool isTls() const override { return false; }

private:
    void setReading(bool on);
    void onWritable();
    void lose();

    qintptr m_descriptor;
    QHostAddress m_peer;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    // Made the first time the system leaves bytes unsent.
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    QByteArray m_out;
    qsizetype m_outPos = 0;
    bool m_reading = true;
    bool m_peerClosed = false;
    bool m_finishWhenSent = false;
};

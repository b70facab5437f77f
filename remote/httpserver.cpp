#include "remote/httpserver.h"

#include "remote/httpconnection.h"
#include "remote/httpdocument.h"
#include "remote/listensocket.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

namespace {

// Hands every accepted descriptor straight on, with no pending queue.
class Listener : public QTcpServer {
public:
    explicit Listener(std::function<void(qintptr)> onAccept) : m_onAccept(std::move(onAccept)) {}

protected:
    void incomingConnection(qintptr descriptor) override { m_onAccept(descriptor); }

private:
    std::function<void(qintptr)> m_onAccept;
};

} // namespace

THttpServer::THttpServer(QObject* parent) : QObject(parent), DocDir(defaultDocDir()) {
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    m_clock = [started] { return started->elapsed(); };
    m_sweepTimer.setInterval(5000);
    connect(&m_sweepTimer, &QTimer::timeout, this, &THttpServer::sweep);
}

THttpServer::~THttpServer() {
    stop();
}

void THttpServer::start() {
    if (m_listener) {
        // Stopping marks the port "0"; the start is on the port set now.
        const QString port = m_port;
        stop();
        m_port = port;
    }
    QString error;
    const qintptr fd = openListeningSocket(Addr, m_port, ListenBacklog, error);
    if (fd < 0) {
        m_port = QStringLiteral("0");
        throw THttpServerError(error.toStdString());
    }
    auto* listener = new Listener([this](qintptr d) { accept(d); });
    listener->setParent(this);
    if (!listener->setSocketDescriptor(fd)) {
        const QString text = listener->errorString() + QStringLiteral(" (#0 in Listen)");
        ::close(int(fd));
        delete listener;
        m_port = QStringLiteral("0");
        throw THttpServerError(text.toStdString());
    }
    m_listener = listener;
    m_auth.newSecret();
    m_sweepTimer.start();
}

void THttpServer::stop() {
    m_sweepTimer.stop();
    if (m_listener) {
        m_listener->close();
        m_listener->deleteLater();
        m_listener = nullptr;
    }
    const QList<THttpConnection*> open = m_connections;
    m_connections.clear();
    for (THttpConnection* c : open) {
        disconnect(c, nullptr, this, nullptr);
        c->abort();
        c->deleteLater();
    }
    m_port = QStringLiteral("0");
}

void THttpServer::accept(qintptr descriptor) {
    if (MaxClients > 0 && m_connections.size() >= MaxClients) {
        ::close(int(descriptor));
        return;
    }
    auto* socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    auto* connection = new THttpConnection(*this, socket);
    connection->setParent(this);
    m_connections.append(connection);
    connect(connection, &THttpConnection::closed, this, &THttpServer::forget);
}

void THttpServer::forget(THttpConnection* connection) {
    m_connections.removeOne(connection);
    connection->deleteLater();
}

void THttpServer::sweep() {
    const qint64 now = nowMs();
    const QList<THttpConnection*> open = m_connections;
    for (THttpConnection* c : open)
        if (c->IdleTimeoutSec() != 0 && now - c->LastActivityMs() > qint64(c->IdleTimeoutSec()) * 1000)
            c->abort();
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/httpserver.h"

#include "core/logcategories.h"
#include "platform/memory.h"
#include "platform/wallclocktimer.h"
#include "remote/http/descriptortransport.h"
#include "remote/http/httpconnection.h"
#include "remote/http/httpdocument.h"
#include "remote/http/tlsidentity.h"
#include "remote/http/tlstransport.h"

#include <QElapsedTimer>
#include <QSocketNotifier>

namespace {

// A failed accept is tried again after this, doubled while it keeps failing.
constexpr int kAcceptRetryMs = 100;
constexpr int kAcceptRetryMaxMs = 2000;
// Connections taken at one readiness of the listening socket; more wait for
// the next, so that a flood of them cannot hold up the event loop.
constexpr int kAcceptsPerWakeUp = 64;
// The first byte of a TLS record that carries a handshake (a ClientHello).
constexpr int kTlsHandshakeRecord = 0x16;

} // namespace

HttpServer::HttpServer(QObject* parent) : QObject(parent), docDir(defaultDocDir()) {
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    m_clock = [started] { return started->elapsed(); };
    m_sweepTimer.setInterval(5000);
    connect(&m_sweepTimer, &QTimer::timeout, this, &HttpServer::sweep);
    m_acceptRetry.setSingleShot(true);
    connect(&m_acceptRetry, &QTimer::timeout, this, [this] {
        if (m_acceptNotifier)
            m_acceptNotifier->setEnabled(true);
    });
}

HttpServer::~HttpServer() {
    stop();
}

void HttpServer::start() {
    if (isListening()) {
        // Stopping marks the port "0"; the start is on the port set now.
        const QString port = m_port;
        stop();
        m_port = port;
    }
    bool ok = false;
    const uint number = m_port.trimmed().toUInt(&ok, 10);
    const int port = ok && number <= 65535 ? int(number) : 0;
    std::string error;
    const qintptr fd = platform::openListeningSocket(address.toLatin1().toStdString(), port, listenBacklog, error);
    if (fd < 0) {
        m_port = QStringLiteral("0");
        throw HttpServerError(QString::fromLocal8Bit(error).toStdString());
    }
    // Accepted here rather than by QTcpServer: Qt keeps the first error its
    // listening socket met, so after one "no connection waiting" it takes
    // running out of descriptors for the same, and tries again at once for
    // ever.
    m_listenFd = fd;
    m_acceptNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &HttpServer::acceptWaiting);
    m_acceptRetryMs = kAcceptRetryMs;
    m_auth.newSecret();
    // Stop and Start in the configuration are the user's way to end a
    // lock-out at once.
    m_lockout.clear();
    // The machine's names as they are now (a host name set since the last start).
    hostCheck = HostCheck();
    m_tls.reset();
    m_tlsFingerprint.clear();
    if (!tlsFolder.isEmpty())
        loadTlsIdentity();
    if (m_tls)
        armTlsRenewal();
}

void HttpServer::armTlsRenewal() {
    if (!m_tlsRenewTimer) {
        m_tlsRenewTimer = platform::makeWallClockTimer();
        // A moment that came, or a clock set past it: the identity is
        // looked at (made anew when it is due) and the next moment armed.
        m_tlsRenewTimer->setHandler([this](platform::WallClockTimer::Event) {
            if (QDateTime::currentDateTimeUtc() >= m_tlsRenewAt)
                loadTlsIdentity();
            armTlsRenewal();
        });
        if (const int fd = m_tlsRenewTimer->pollDescriptor(); fd >= 0) {
            m_tlsRenewNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
            connect(m_tlsRenewNotifier, &QSocketNotifier::activated, this,
                    [this] { m_tlsRenewTimer->processPending(); });
        }
    }
    m_tlsRenewTimer->arm(m_tlsRenewAt.toMSecsSinceEpoch());
}

void HttpServer::loadTlsIdentity() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QString error;
    const std::optional<TlsIdentity> identity = loadOrCreateTlsIdentity(tlsFolder, now, error);
    // One context for every connection of the identity: making one per
    // connection cost more than the handshake's own cryptography.
    std::shared_ptr<TlsServerContext> context = identity ? TlsServerContext::make(*identity, error) : nullptr;
    if (!context) {
        qCWarning(lcRemote, "%s", qUtf8Printable(error));
        // The certificate in use (if any) stays; the next try in an hour.
        m_tlsRenewAt = now.addSecs(3600);
        return;
    }
    m_tls = std::move(context);
    m_tlsRenewAt = identity->certificate.expiryDate().addDays(-kTlsRenewDays);
    m_tlsFingerprint = pemCertificateFingerprint(identity->certificate.toPem());
}

void HttpServer::countFailedLogin(const QHostAddress& address) {
    if (m_lockout.fail(address, nowMs()) && onLockOut)
        onLockOut(address, LoginLockout::lockFor(address));
}

HttpResponse httpFlagAnswer(HttpGetFlag flags) {
    using Kind = HttpResponse::Kind;
    switch (flags) {
    case hgSendDoc:
        return HttpResponse::of(Kind::File);
    case hgWillSendMySelf:
    case hgAcceptData:
        return HttpResponse::of(Kind::Nothing);
    case hg401:
        return HttpResponse::of(Kind::AccessDenied);
    case hg403:
        return HttpResponse::of(Kind::Forbidden);
    case hgSendStream:  // no stream is ever prepared
    case hgSendDirList: // listings are not enabled
    case hg404:
        break;
    }
    return HttpResponse::of(Kind::NotFound);
}

HttpResponse HttpServer::handleRequest(const HttpRequest& request) {
    using Kind = HttpResponse::Kind;
    const HttpRequestHead& head = request.head;
    // Before the credentials are looked at: a page under another name learns
    // nothing from them, and a locked-out address can test none.
    const QString hosts = webHosts ? webHosts() : QString();
    const auto refused = [&request](const char* why) {
        qCDebug(lcRemote, "%s from %s refused: %s", request.head.path.constData(),
                qUtf8Printable(request.peer.toString()), why);
    };
    switch (hostCheck.verdict(head.headerLines, head.versionNumber, hosts)) {
    case HostVerdict::Bad:
        refused("HTTP/1.1 without Host, two Host lines, or no host in it (400)");
        return HttpResponse::of(Kind::BadRequest);
    case HostVerdict::Misdirected:
        refused("the Host header names none of this machine's names nor web_hosts (421)");
        return HttpResponse::of(Kind::Misdirected);
    case HostVerdict::Served:
        break;
    }
    if (const qint64 lockedMs = m_lockout.lockedFor(request.peer, nowMs()); lockedMs != 0) {
        refused("the address is locked out after wrong passwords (429)");
        HttpResponse locked = HttpResponse::of(Kind::TooManyRequests);
        locked.retryAfterSec = (lockedMs + 999) / 1000;
        return locked;
    }

    const HttpDocument document = mapDocument(docDir, head.path);
    const HttpAuthResult auth = m_auth.authenticate(head.authorization, head.method, head.target,
                                                    [this](const QString& user, std::optional<QString>& password) {
                                                        if (onAuthGetPassword)
                                                            onAuthGetPassword(user, password);
                                                    });
    if (auth.failed) {
        refused("wrong user name or password (401)");
        countFailedLogin(request.peer);
    }

    HttpResponse response;
    if (head.method == "GET" || head.method == "HEAD") {
        const HttpGetFlag flags = !auth.authenticated ? hg401 : document.outside ? hg403 : hgSendDoc;
        response = head.method == "GET" && onGetDocument ? onGetDocument(request, flags) : httpFlagAnswer(flags);
    } else if (head.method == "POST") {
        // hg404 where a GET has hgSendDoc: no file answers a POST.
        const HttpGetFlag flags = !auth.authenticated ? hg401 : document.outside ? hg403 : hg404;
        response = onPostDocument ? onPostDocument(request, flags) : httpFlagAnswer(flags);
    } else {
        response = HttpResponse::of(Kind::NotImplemented);
    }
    if (response.kind == Kind::AccessDenied) {
        response.challengeLines = m_auth.challengeLines(auth);
    } else if (response.kind == Kind::File) {
        response.file = findFile(docDir, defaultDoc, document);
        if (!response.file.found)
            response.kind = Kind::NotFound;
    }
    return response;
}

void HttpServer::acceptWaiting() {
    for (int i = 0; i < kAcceptsPerWakeUp && m_acceptNotifier; ++i) {
        std::intptr_t descriptor = -1;
        switch (platform::acceptConnection(m_listenFd, descriptor)) {
        case platform::AcceptResult::Accepted:
            m_acceptRetryMs = kAcceptRetryMs;
            accept(descriptor);
            break;
        case platform::AcceptResult::NoneWaiting:
            return;
        case platform::AcceptResult::Gone:
            break; // that one left before it was taken; the next may wait
        case platform::AcceptResult::OutOfResources:
            acceptFailed(true);
            return;
        case platform::AcceptResult::Failed:
            acceptFailed(false);
            return;
        }
    }
}

void HttpServer::stop() {
    m_acceptRetry.stop();
    delete m_tlsRenewNotifier;
    m_tlsRenewNotifier = nullptr;
    m_tlsRenewTimer.reset();
    if (m_acceptNotifier) {
        delete m_acceptNotifier;
        m_acceptNotifier = nullptr;
        platform::closeSocket(m_listenFd);
        m_listenFd = -1;
    }
    while (!m_undecided.isEmpty())
        closeUndecided(0);
    const QList<HttpConnection*> open = m_connections;
    m_connections.clear();
    for (HttpConnection* c : open) {
        disconnect(c, nullptr, this, nullptr);
        c->abort();
        c->deleteLater();
    }
    // One more sweep gives back what the connections closed here held (they
    // are deleted by then), as after any other close: a server stopped
    // during an attack would keep it otherwise.
    if (!open.isEmpty())
        m_closedSinceSweep = true;
    if (!m_closedSinceSweep)
        m_sweepTimer.stop();
    else if (!m_sweepTimer.isActive())
        m_sweepTimer.start();
    m_port = QStringLiteral("0");
}

void HttpServer::accept(qintptr descriptor) {
    if (maxClients > 0 && m_connections.size() + m_undecided.size() >= maxClients) {
        // One that has sent nothing yet costs least.
        if (!m_undecided.isEmpty()) {
            closeUndecided(0);
        } else if (HttpConnection* room = evictionCandidate()) {
            room->abort();
        } else {
            platform::closeSocket(descriptor);
            return;
        }
    }
    if (!m_tls) {
        open(descriptor, false);
        return;
    }
    // The first byte tells TLS from plain HTTP; until it comes the
    // connection waits here, as long as a fresh one may stay idle.
    if (const int first = platform::peekFirstByte(descriptor); first != -1) {
        open(descriptor, first == kTlsHandshakeRecord);
        return;
    }
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, descriptor] { firstByteCame(descriptor); });
    m_undecided.append({descriptor, notifier, nowMs()});
    if (!m_sweepTimer.isActive())
        m_sweepTimer.start();
}

void HttpServer::firstByteCame(qintptr descriptor) {
    for (qsizetype i = 0; i < m_undecided.size(); ++i) {
        if (m_undecided[i].descriptor != descriptor)
            continue;
        const int first = platform::peekFirstByte(descriptor);
        if (first == -1)
            return;
        const Undecided undecided = m_undecided.takeAt(i);
        undecided.notifier->setEnabled(false);
        undecided.notifier->deleteLater();
        open(descriptor, first == kTlsHandshakeRecord);
        return;
    }
}

void HttpServer::closeUndecided(qsizetype index) {
    const Undecided undecided = m_undecided.takeAt(index);
    undecided.notifier->setEnabled(false);
    undecided.notifier->deleteLater();
    platform::closeSocket(undecided.descriptor);
    m_closedSinceSweep = true;
}

void HttpServer::open(qintptr descriptor, bool tls) {
    if (tls && QDateTime::currentDateTimeUtc() >= m_tlsRenewAt)
        loadTlsIdentity();
    // Both move their bytes on the descriptor itself; TLS makes its
    // handshake first.
    std::unique_ptr<HttpTransport> transport;
    TlsTransport* secure = nullptr;
    if (tls && m_tls) {
        auto made = std::make_unique<TlsTransport>(descriptor, m_tls);
        secure = made.get();
        transport = std::move(made);
    } else {
        transport = std::make_unique<DescriptorTransport>(descriptor);
    }
    const HttpConnectionLimits limits{keepAliveTimeSec, maxRequestsKeepAlive, maxUnsentBytes};
    auto* connection = new HttpConnection(*this, std::move(transport), limits, [this] { return nowMs(); });
    connection->setParent(this);
    m_connections.append(connection);
    connect(connection, &HttpConnection::closed, this, &HttpServer::forget);
    if (!m_sweepTimer.isActive())
        m_sweepTimer.start();
    if (!secure)
        return;
    // A handshake that does not finish in time closes the connection (one
    // that fails loses it at once).
    auto* deadline = new QTimer(connection);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, connection, [connection, secure] {
        if (!secure->isEncrypted()) {
            qCDebug(lcRemote, "TLS handshake not finished in time; connection closed");
            connection->abort();
        }
    });
    secure->onEncrypted = [deadline] { deadline->stop(); };
    deadline->start(tlsHandshakeTimeoutMs);
    // The ClientHello has come (its first byte told TLS from HTTP).
    secure->startHandshake();
}

void HttpServer::acceptFailed(bool outOfResources) {
    ++m_acceptFailures;
    m_acceptNotifier->setEnabled(false);
    // Out of descriptors (EMFILE, ENFILE) a waiting connection stays queued
    // and the listening socket reports it again at once: trying again at once
    // would spin. When one is waiting, the connection that costs least is
    // closed to make room (and accepting resumes as it goes, see forget());
    // otherwise accepting resumes after a pause that grows while it fails.
    m_acceptRetry.start(m_acceptRetryMs);
    m_acceptRetryMs = std::min(2 * m_acceptRetryMs, kAcceptRetryMaxMs);
    if (outOfResources && platform::connectionWaiting(m_listenFd)) {
        if (HttpConnection* room = evictionCandidate())
            room->abort();
    }
}

HttpConnection* HttpServer::evictionCandidate() const {
    HttpConnection* best = nullptr;
    bool bestAwaiting = false;
    qint64 bestSince = 0;
    for (HttpConnection* c : m_connections) {
        const HttpConnection::Standing standing = c->standing();
        if (standing == HttpConnection::Standing::Busy)
            continue;
        const bool awaiting = standing == HttpConnection::Standing::AwaitingHead;
        const qint64 since = awaiting ? c->awaitingSinceMs() : c->lastActivityMs();
        if (!best || (awaiting && !bestAwaiting) || (awaiting == bestAwaiting && since < bestSince)) {
            best = c;
            bestAwaiting = awaiting;
            bestSince = since;
        }
    }
    return best;
}

void HttpServer::forget(HttpConnection* connection) {
    m_connections.removeOne(connection);
    m_closedSinceSweep = true;
    // A descriptor is free now: a paused accept may succeed.
    if (m_acceptRetry.isActive() && m_acceptNotifier) {
        m_acceptRetry.stop();
        m_acceptNotifier->setEnabled(true);
    }
    connection->deleteLater();
}

void HttpServer::sweep() {
    // What the connections closed since the last sweep held goes back to
    // the system (their objects are deleted by now).
    if (m_closedSinceSweep) {
        m_closedSinceSweep = false;
        platform::releaseFreedMemory();
    }
    const qint64 now = nowMs();
    for (qsizetype i = m_undecided.size() - 1; i >= 0; --i) {
        if (keepAliveTimeSec != 0 && now - m_undecided[i].sinceMs > qint64(keepAliveTimeSec) * 1000)
            closeUndecided(i);
    }
    const QList<HttpConnection*> open = m_connections;
    for (HttpConnection* c : open) {
        const bool idle = c->idleTimeoutSec() != 0 && now - c->lastActivityMs() > qint64(c->idleTimeoutSec()) * 1000;
        const bool slowHead = c->headStartedMs() >= 0 && now - c->headStartedMs() > qint64(headTimeoutSec) * 1000;
        if (idle || slowHead)
            c->abort();
    }
    // The ones closed just now are given back by the next sweep.
    if (m_connections.isEmpty() && m_undecided.isEmpty() && !m_closedSinceSweep)
        m_sweepTimer.stop();
}

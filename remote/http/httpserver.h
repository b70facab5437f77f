// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/socket.h"
#include "remote/http/hostcheck.h"
#include "remote/http/httpauthenticator.h"
#include "remote/http/httpgetflag.h"
#include "remote/http/httprequesthandler.h"
#include "remote/http/httpservererror.h"
#include "remote/http/loginlockout.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class HttpConnection;
class TlsServerContext;
namespace platform {
class WallClockTimer;
}

// The server's own answer to a GET request whose document handler left
// `flags` as it found them or changed them (THttpGetFlag's table):
// hgSendDoc the file of the request's path, hg401 the 401 with its
// challenges, and so on.
HttpResponse httpFlagAnswer(HttpGetFlag flags);

// The embedded HTTP/1.0 and 1.1 server: one listening socket and its
// connections, all in the program's one event loop. It is its connections'
// request handler: it admits a request by its Host line and its peer's
// lock-out, authenticates it, hands a GET to the document handler and falls
// back to the files of docDir.
class HttpServer : public QObject, public HttpRequestHandler { // (THttpServer)
    Q_OBJECT
public:
    explicit HttpServer(QObject* parent = nullptr);
    ~HttpServer() override;

    // Fixed for the program; tests change address (loopback) and docDir.
    QString address = QStringLiteral("0.0.0.0"); // (Addr)
    // The system's largest: a burst of clients beyond a short backlog waits
    // for the system's SYN repeat (a second and more) to get in.
    int listenBacklog = platform::maxListenBacklog();
    // Open connections at most (0: no limit). A new one beyond it makes room
    // by closing the connection that has waited longest for a complete
    // request head, or else the one idle longest; when every one is busy
    // answering, the new one is closed.
    int maxClients = 256;
    // Seconds a request head may take from its first byte to its end, so a
    // peer that sends a byte now and then cannot hold a connection for ever.
    int headTimeoutSec = 10;
    // A connection reads no new request while more than this of its answers
    // waits to be sent: pipelined requests are answered one after another,
    // as fast as the peer reads, and a peer that reads slowly or not at all
    // holds at most this much of the program's memory.
    qint64 maxUnsentBytes = 256 * 1024;
    int keepAliveTimeSec = 10;
    int maxRequestsKeepAlive = 100;
    QString docDir;
    QString defaultDoc = QStringLiteral("index.html");
    // Where the TLS key and certificate are kept (remote/http/tlsidentity.h),
    // made at the start when there are none or they end within 30 days, and
    // made anew while the server runs at the moment they come within 30
    // days of their end (a wall-clock timer, which also hears the clock
    // being set), new connections getting the new certificate; a TLS
    // connection also looks at the moment. Empty: plain HTTP only.
    // Otherwise a connection whose first byte starts a TLS handshake (0x16)
    // is TLS 1.2 or 1.3, any other plain HTTP on the same port.
    QString tlsFolder;
    // A TLS handshake that has not finished this long after the first byte
    // closes the connection.
    int tlsHandshakeTimeoutMs = 10000;
    // The SHA-256 fingerprint of the certificate in use; empty without one.
    QString tlsFingerprint() const { return m_tlsFingerprint; }

    // Decimal text; "0" while stopped.
    QString port() const { return m_port; }
    void setPort(const QString& port) { m_port = port; }
    // Opens the listening socket; throws HttpServerError (and leaves port
    // "0") when that fails. Also draws a new server secret, ends every
    // lock-out and reads the machine's names again.
    void start();
    // Closes the listening socket and every connection; port becomes "0".
    void stop();

    bool isListening() const { return m_acceptNotifier != nullptr; }

    HttpAuthenticator& auth() { return m_auth; }
    // The names a request's Host may give: the machine's own, read anew at
    // every start (tests set their own after it).
    HostCheck hostCheck;
    // Wrong passwords per peer address; locked out addresses get 429.
    LoginLockout& lockout() { return m_lockout; }
    // A wrong password from `address`; the one that locks it out raises onLockOut.
    void countFailedLogin(const QHostAddress& address);

    // HttpRequestHandler: the answer to one request of a connection; 400 or
    // 421 for its Host line and 429 for a locked-out peer before the
    // credentials are looked at.
    HttpResponse handleRequest(const HttpRequest& request) override;

    // Raised once for each GET request, after authentication, with `flags`
    // preset (hg401 when not authenticated, hg403 for a document outside
    // docDir, else hgSendDoc): answers with a page (HttpResponse::page), or
    // with httpFlagAnswer() of the preset or of another flag.
    std::function<HttpResponse(const HttpRequest& request, HttpGetFlag flags)> onGetDocument;
    // The same for each POST, with hg404 where a GET has hgSendDoc; without
    // it, or answered with httpFlagAnswer(), a POST gets 401, 403 or 404.
    std::function<HttpResponse(const HttpRequest& request, HttpGetFlag flags)> onPostDocument;
    // Raised when credentials of an offered scheme were read: sets the
    // password of `user`, or leaves it empty to refuse.
    std::function<void(const QString& user, std::optional<QString>& password)> onAuthGetPassword;
    // Read at every request: the setting web_hosts (more names the Host
    // header may give, separated by commas).
    std::function<QString()> webHosts;
    // Raised once when an address is locked out after wrong passwords.
    std::function<void(const QHostAddress& address, qint64 lockMs)> onLockOut;

    // The idle sweep: closes the connections idle past their time-out and
    // those whose head is past headTimeoutSec, and gives what closed ones
    // held back to the system. It runs every 5 s from the first accepted
    // connection until a sweep finds none open and nothing to give back
    // (also once after a stop that closed connections), so a server nobody
    // talks to never wakes. Public for tests.
    void sweep();
    bool sweeping() const { return m_sweepTimer.isActive(); }
    using MonotonicClock = std::function<qint64()>; // milliseconds
    void setMonotonicClock(MonotonicClock clock) { m_clock = std::move(clock); }
    qint64 nowMs() const { return m_clock(); }
    int connectionCount() const { return int(m_connections.size()); }
    // Accepted connections that have sent no byte yet while TLS is on.
    int undecidedCount() const { return int(m_undecided.size()); }
    const QList<HttpConnection*>& connections() const { return m_connections; }
    // Accepts that failed since the start (out of descriptors, for example).
    int acceptFailures() const { return m_acceptFailures; }

private:
    void acceptWaiting();
    void accept(qintptr descriptor);
    void firstByteCame(qintptr descriptor);
    void open(qintptr descriptor, bool tls);
    void loadTlsIdentity();
    void armTlsRenewal();
    void closeUndecided(qsizetype index);
    void acceptFailed(bool outOfResources);
    HttpConnection* evictionCandidate() const;
    void forget(HttpConnection* connection);

    QString m_port = QStringLiteral("0");
    qintptr m_listenFd = -1;
    QSocketNotifier* m_acceptNotifier = nullptr;
    QList<HttpConnection*> m_connections;
    // Connections waiting for their first byte, oldest first.
    struct Undecided {
        qintptr descriptor;
        QSocketNotifier* notifier;
        qint64 sinceMs;
    };
    QList<Undecided> m_undecided;
    std::shared_ptr<TlsServerContext> m_tls; // the identity's, for new TLS connections
    QDateTime m_tlsRenewAt;
    // Wakes the server at m_tlsRenewAt while it listens with TLS.
    std::unique_ptr<platform::WallClockTimer> m_tlsRenewTimer;
    QSocketNotifier* m_tlsRenewNotifier = nullptr;
    QString m_tlsFingerprint;
    QTimer m_sweepTimer;
    // Accepting again after a failed accept, later each time it fails again.
    QTimer m_acceptRetry;
    int m_acceptRetryMs = 0;
    int m_acceptFailures = 0;
    bool m_closedSinceSweep = false;
    HttpAuthenticator m_auth;
    LoginLockout m_lockout;
    MonotonicClock m_clock;
};

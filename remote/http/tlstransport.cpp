// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/tlstransport.h"

#include "core/logcategories.h"
#include "platform/socket.h"

#include <QSocketNotifier>

#include <cstdint>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

namespace {

// The reason OpenSSL gives for the last failure, or `fallback`.
QByteArray openSslReason(const char* fallback) {
    const unsigned long code = ERR_peek_last_error();
    const char* reason = code ? ERR_reason_error_string(code) : nullptr;
    return reason ? QByteArray(reason) : QByteArray(fallback);
}

// OpenSSL's bytes on the descriptor through the platform's sends and
// receives: never blocking, and never a SIGPIPE for a peer that has gone
// (OpenSSL's own socket BIO writes with write(), which raises one).
int descriptorWrite(BIO* bio, const char* data, int size) {
    BIO_clear_retry_flags(bio);
    const auto descriptor = reinterpret_cast<std::intptr_t>(BIO_get_data(bio));
    const std::int64_t n = platform::sendNow(descriptor, data, size);
    if (n > 0)
        return int(n);
    if (n == 0)
        BIO_set_retry_write(bio);
    return -1;
}

int descriptorRead(BIO* bio, char* data, int size) {
    BIO_clear_retry_flags(bio);
    const auto descriptor = reinterpret_cast<std::intptr_t>(BIO_get_data(bio));
    const std::int64_t n = platform::receiveNow(descriptor, data, size);
    if (n > 0)
        return int(n);
    if (n == platform::kPeerClosed)
        return 0;
    if (n == platform::kNothingYet)
        BIO_set_retry_read(bio);
    return -1;
}

long descriptorControl(BIO*, int command, long, void*) {
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

BIO_METHOD* descriptorMethod() {
    static BIO_METHOD* const method = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "zol descriptor");
        BIO_meth_set_write(m, descriptorWrite);
        BIO_meth_set_read(m, descriptorRead);
        BIO_meth_set_ctrl(m, descriptorControl);
        return m;
    }();
    return method;
}

} // namespace

std::shared_ptr<TlsServerContext> TlsServerContext::make(const TlsIdentity& identity, QString& error) {
    ERR_clear_error();
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    const auto fail = [&](const char* step) {
        error = QStringLiteral("The remote control's TLS could not be set up (%1: %2)")
                    .arg(QLatin1String(step), QString::fromLatin1(openSslReason("unknown")));
        SSL_CTX_free(context);
        return nullptr;
    };
    if (!context)
        return fail("context");
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    // No renegotiation (a peer could make the server sign again and again);
    // a peer that closes without close_notify has simply gone.
    SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION | SSL_OP_IGNORE_UNEXPECTED_EOF);
    // Writes go out record by record as the system takes them, from a buffer
    // that may move between tries; the record buffers are let go while the
    // connection is idle.
    SSL_CTX_set_mode(context,
                     SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
    // A record is read with what follows it in one receive, not its header
    // and then its body in two: what is read ahead waits in the session
    // (resumeReading() tells of it).
    SSL_CTX_set_read_ahead(context, 1);
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    static const unsigned char sessionContext[] = "Quellwatt";
    SSL_CTX_set_session_id_context(context, sessionContext, sizeof sessionContext - 1);

    const QByteArray keyPem = identity.key.toPem();
    const QByteArray certificatePem = identity.certificate.toPem();
    BIO* keyBio = BIO_new_mem_buf(keyPem.constData(), int(keyPem.size()));
    EVP_PKEY* key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(keyBio);
    BIO* certificateBio = BIO_new_mem_buf(certificatePem.constData(), int(certificatePem.size()));
    X509* certificate = certificateBio ? PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(certificateBio);
    const bool used = key && certificate && SSL_CTX_use_certificate(context, certificate) == 1 &&
                      SSL_CTX_use_PrivateKey(context, key) == 1 && SSL_CTX_check_private_key(context) == 1;
    EVP_PKEY_free(key);
    X509_free(certificate);
    if (!used)
        return fail("key and certificate");
    return std::shared_ptr<TlsServerContext>(new TlsServerContext(context));
}

TlsServerContext::~TlsServerContext() {
    SSL_CTX_free(m_context);
}

TlsTransport::TlsTransport(qintptr descriptor, std::shared_ptr<TlsServerContext> context)
    : m_descriptor(descriptor), m_context(std::move(context)),
      m_peer(QString::fromStdString(platform::peerAddress(descriptor))),
      m_readNotifier(std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read)) {
    platform::setLowDelay(descriptor);
    m_ssl = SSL_new(m_context->get());
    BIO* bio = m_ssl ? BIO_new(descriptorMethod()) : nullptr;
    if (bio) {
        BIO_set_data(bio, reinterpret_cast<void*>(std::intptr_t(descriptor)));
        BIO_set_init(bio, 1);
        SSL_set_bio(m_ssl, bio, bio); // the session owns it
        SSL_set_accept_state(m_ssl);
    } else {
        SSL_free(m_ssl);
        m_ssl = nullptr;
    }
    QObject::connect(m_readNotifier.get(), &QSocketNotifier::activated, m_readNotifier.get(), [this] { onReadable(); });
}

TlsTransport::~TlsTransport() {
    m_listener = nullptr;
    abort();
}

void TlsTransport::setReading(bool on) {
    m_reading = on;
    // The handshake reads whatever the connection above wants.
    if (m_state == State::Open && !m_peerClosed)
        m_readNotifier->setEnabled(on);
}

void TlsTransport::watchWritable(bool on) {
    if (!on) {
        if (m_writeNotifier)
            m_writeNotifier->setEnabled(false);
        return;
    }
    if (!m_writeNotifier) {
        m_writeNotifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Write);
        QObject::connect(m_writeNotifier.get(), &QSocketNotifier::activated, m_writeNotifier.get(),
                         [this] { onWritable(); });
    }
    m_writeNotifier->setEnabled(true);
}

void TlsTransport::onReadable() {
    if (m_state == State::Handshake)
        handshake();
    else if (m_state == State::Open && m_listener)
        m_listener->transportReadable();
}

void TlsTransport::startHandshake() {
    if (m_state == State::Handshake)
        handshake();
}

void TlsTransport::handshake() {
    if (!m_ssl) {
        lose("no TLS session");
        return;
    }
    ERR_clear_error();
    const int result = SSL_do_handshake(m_ssl);
    if (result == 1) {
        m_state = State::Open;
        watchWritable(unsent() > 0);
        setReading(m_reading);
        if (onEncrypted)
            onEncrypted();
        // A request that came with the handshake's last flight.
        if (SSL_has_pending(m_ssl) && m_listener)
            m_listener->transportReadable();
        return;
    }
    switch (SSL_get_error(m_ssl, result)) {
    case SSL_ERROR_WANT_READ:
        watchWritable(false);
        return;
    case SSL_ERROR_WANT_WRITE:
        watchWritable(true);
        return;
    default:
        lose(("TLS handshake failed: " + openSslReason("the peer closed")).constData());
        return;
    }
}

qint64 TlsTransport::read(char* data, qint64 size) {
    if (m_state == State::Handshake)
        return 0;
    if (m_state != State::Open || m_peerClosed)
        return -1;
    ERR_clear_error();
    size_t n = 0;
    const int result = SSL_read_ex(m_ssl, data, size_t(size), &n);
    if (result == 1)
        return qint64(n);
    switch (SSL_get_error(m_ssl, result)) {
    case SSL_ERROR_WANT_READ:
        return 0;
    case SSL_ERROR_WANT_WRITE:
        m_readWantsWrite = true;
        watchWritable(true);
        return 0;
    case SSL_ERROR_ZERO_RETURN:
        // The peer's close_notify, or its end of the stream.
        m_peerClosed = true;
        m_readNotifier->setEnabled(false);
        return -1;
    default:
        lose(("TLS connection failed: " + openSslReason("the peer left")).constData());
        return -1;
    }
}

void TlsTransport::pauseReading() {
    setReading(false);
}

bool TlsTransport::resumeReading() {
    setReading(true);
    // Bytes OpenSSL has read already are told of by no event.
    return m_state == State::Open && !m_peerClosed && SSL_has_pending(m_ssl);
}

void TlsTransport::write(const char* data, qint64 size) {
    if (m_state == State::Closed || size <= 0)
        return;
    m_out.append(data, size);
    if (m_state == State::Open && unsent() == size)
        flush();
}

void TlsTransport::flush() {
    while (unsent() > 0) {
        ERR_clear_error();
        size_t n = 0;
        // A try after WANT_WRITE passes the same bytes again, and at least as many.
        const int result = SSL_write_ex(m_ssl, m_out.constData() + m_outPos, size_t(unsent()), &n);
        if (result == 1) {
            m_outPos += qsizetype(n);
            continue;
        }
        const int failure = SSL_get_error(m_ssl, result);
        if (failure == SSL_ERROR_WANT_WRITE || failure == SSL_ERROR_WANT_READ) {
            watchWritable(true);
            if (m_outPos > 65536) {
                m_out.remove(0, m_outPos);
                m_outPos = 0;
            }
            return;
        }
        lose(("TLS write failed: " + openSslReason("the peer left")).constData());
        return;
    }
    // Its memory goes back at once: a connection between answers holds none.
    m_out = QByteArray();
    m_outPos = 0;
    watchWritable(m_readWantsWrite);
    if (m_finishWhenSent) {
        m_finishWhenSent = false;
        sendCloseNotify();
    }
}

void TlsTransport::onWritable() {
    if (m_state == State::Handshake) {
        handshake();
        return;
    }
    if (m_state != State::Open)
        return;
    if (m_readWantsWrite) {
        m_readWantsWrite = false;
        if (m_listener)
            m_listener->transportReadable();
        if (m_state != State::Open)
            return;
    }
    const qint64 before = unsent();
    flush();
    if (m_state == State::Open && unsent() < before && m_listener)
        m_listener->transportWritten();
}

void TlsTransport::sendCloseNotify() {
    if (m_ssl)
        SSL_shutdown(m_ssl); // the close_notify, not waiting for the peer's
    platform::shutdownSending(m_descriptor);
}

void TlsTransport::finishSending() {
    if (m_state != State::Open)
        return;
    if (unsent() == 0)
        sendCloseNotify();
    else
        m_finishWhenSent = true;
}

void TlsTransport::abort() {
    if (m_descriptor < 0)
        return;
    // The notifiers stop before their descriptor goes; they are deleted with
    // the transport (this may run inside one of their signals).
    m_readNotifier->setEnabled(false);
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
    SSL_free(m_ssl);
    m_ssl = nullptr;
    platform::closeSocket(m_descriptor);
    m_descriptor = -1;
    m_state = State::Closed;
    m_out = QByteArray();
    m_outPos = 0;
}

void TlsTransport::lose(const char* why) {
    qCDebug(lcRemote, "%s; connection closed", why);
    abort();
    if (m_listener)
        m_listener->transportLost();
}

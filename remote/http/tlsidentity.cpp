// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/http/tlsidentity.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <memory>

namespace {

template <typename T, void (*Free)(T*)> struct OpenSslDeleter {
    void operator()(T* p) const { Free(p); }
};
using PKeyPtr = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, OpenSslDeleter<X509, X509_free>>;
using X509ExtPtr = std::unique_ptr<X509_EXTENSION, OpenSslDeleter<X509_EXTENSION, X509_EXTENSION_free>>;
using BioPtr = std::unique_ptr<BIO, OpenSslDeleter<BIO, BIO_free_all>>;
using BnPtr = std::unique_ptr<BIGNUM, OpenSslDeleter<BIGNUM, BN_free>>;

QByteArray bioBytes(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? QByteArray(data, size) : QByteArray();
}

bool addExtension(X509* certificate, int nid, const QByteArray& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, certificate, certificate, nullptr, nullptr, 0);
    X509ExtPtr extension(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData()));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

std::optional<TlsIdentity> readIdentity(const QByteArray& pem) {
    TlsIdentity identity{QSslKey(pem, QSsl::Ec, QSsl::Pem), QSslCertificate(pem, QSsl::Pem)};
    if (identity.key.isNull() || identity.certificate.isNull())
        return std::nullopt;
    return identity;
}

// Writes `content` as `path`, readable by the user alone from its first byte
// on, replacing the file there in one step.
bool writePrivateFile(const QString& path, const QByteArray& content, QString& error) {
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(content) != content.size() || !file.flush()) {
        error = file.errorString();
        file.remove();
        return false;
    }
    file.close();
    std::error_code failed;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(path).toStdString(), failed);
    if (failed) {
        error = QString::fromLocal8Bit(failed.message());
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace

QStringList tlsCertificateNames() {
    QStringList names;
    const QString host = QSysInfo::machineHostName();
    if (!host.isEmpty())
        names.append(host);
    names.append(QStringLiteral("localhost"));
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLinkLocal() || !address.scopeId().isEmpty())
            continue;
        const QString text = address.toString();
        if (!names.contains(text))
            names.append(text);
    }
    return names;
}

std::optional<TlsIdentity> makeTlsIdentity(const QStringList& names, const QDateTime& now, int days, QString& error) {
    const auto fail = [&error](const char* step) {
        error = QStringLiteral("The remote control's TLS certificate could not be made (%1)").arg(QLatin1String(step));
        return std::nullopt;
    };
    PKeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!key)
        return fail("key");
    X509Ptr certificate(X509_new());
    if (!certificate || X509_set_version(certificate.get(), X509_VERSION_3) != 1)
        return fail("certificate");
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return fail("serial number");
    serial[0] &= 0x7f; // positive
    BnPtr serialNumber(BN_bin2bn(serial, sizeof serial, nullptr));
    if (!serialNumber || !BN_to_ASN1_INTEGER(serialNumber.get(), X509_get_serialNumber(certificate.get())))
        return fail("serial number");
    const time_t from = time_t(now.toSecsSinceEpoch() - 3600);
    const time_t until = time_t(now.toSecsSinceEpoch() + qint64(days) * 86400);
    if (!ASN1_TIME_set(X509_getm_notBefore(certificate.get()), from) ||
        !ASN1_TIME_set(X509_getm_notAfter(certificate.get()), until))
        return fail("validity");
    const QByteArray commonName = (names.isEmpty() ? QStringLiteral("localhost") : names.first()).toUtf8();
    X509_NAME* subject = X509_get_subject_name(certificate.get());
    if (X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Quellwatt"), -1,
                                   -1, 0) != 1 ||
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName.constData()), -1, -1, 0) != 1 ||
        X509_set_issuer_name(certificate.get(), subject) != 1 || X509_set_pubkey(certificate.get(), key.get()) != 1)
        return fail("names");
    QByteArrayList alternatives;
    for (const QString& name : names) {
        // Only names that cannot break the extension's text.
        if (name.isEmpty() || name.contains(QLatin1Char(',')) ||
            (name.contains(QLatin1Char(':')) && QHostAddress(name).isNull()))
            continue;
        alternatives.append((QHostAddress(name).isNull() ? "DNS:" : "IP:") + name.toUtf8());
    }
    if (!addExtension(certificate.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !addExtension(certificate.get(), NID_key_usage, "critical,digitalSignature") ||
        !addExtension(certificate.get(), NID_ext_key_usage, "serverAuth") ||
        !addExtension(certificate.get(), NID_subject_key_identifier, "hash") ||
        (!alternatives.isEmpty() && !addExtension(certificate.get(), NID_subject_alt_name, alternatives.join(','))))
        return fail("extensions");
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) <= 0)
        return fail("signature");

    BioPtr pem(BIO_new(BIO_s_mem()));
    if (!pem || PEM_write_bio_PrivateKey(pem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
        PEM_write_bio_X509(pem.get(), certificate.get()) != 1)
        return fail("PEM");
    std::optional<TlsIdentity> identity = readIdentity(bioBytes(pem.get()));
    if (!identity)
        return fail("PEM");
    return identity;
}

QByteArray tlsIdentityPem(const TlsIdentity& identity) {
    return identity.key.toPem() + identity.certificate.toPem();
}

std::optional<TlsIdentity> loadOrCreateTlsIdentity(const QString& folder, const QDateTime& now, QString& error) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(kTlsIdentityFile);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        std::optional<TlsIdentity> kept = readIdentity(file.readAll());
        if (kept && kept->certificate.expiryDate() > now.addDays(kTlsRenewDays))
            return kept;
    }
    std::optional<TlsIdentity> made = makeTlsIdentity(tlsCertificateNames(), now, kTlsValidDays, error);
    if (!made)
        return std::nullopt;
    QString failure;
    if (!QDir().mkpath(folder) || !writePrivateFile(path, tlsIdentityPem(*made), failure)) {
        error =
            QStringLiteral("The remote control's TLS certificate could not be written to %1: %2").arg(path, failure);
        return std::nullopt;
    }
    return made;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/http/tlsfingerprint.h"

#include <QDateTime>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <optional>

// The server's own TLS key and certificate: an ECDSA P-256 key and a
// certificate it signs itself, for the names this machine answers to (its
// host name, localhost, its addresses). Kept as one PEM file, the key first,
// readable and writable by the user alone.
struct TlsIdentity {
    QSslKey key;
    QSslCertificate certificate;
};

// A certificate is made anew this long before it ends.
inline constexpr int kTlsRenewDays = 30;
// How long a new certificate holds.
inline constexpr int kTlsValidDays = 365;

// The names a new certificate is for: the host name, localhost and the
// machine's addresses (IPv4 and IPv6, no link-local ones).
QStringList tlsCertificateNames();

// The identity kept in `folder`, made (and written there, the folder made
// if need be) when there is none, it cannot be read, or its certificate ends
// within kTlsRenewDays of `now`. Empty with `error` set when none could be
// made or written.
std::optional<TlsIdentity> loadOrCreateTlsIdentity(const QString& folder, const QDateTime& now, QString& error);

// A new identity for `names` (DNS names and dotted addresses), valid from
// an hour before `now` for `days`; empty with `error` set on failure.
std::optional<TlsIdentity> makeTlsIdentity(const QStringList& names, const QDateTime& now, int days, QString& error);
// The PEM text of the file: the key, then the certificate.
QByteArray tlsIdentityPem(const TlsIdentity& identity);

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/userfolders.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

// Where the remote control keeps its TLS key and certificate (one PEM file,
// the key first, readable by the user alone), and the certificate's
// fingerprint, for the server and the RemoteControl page alike (Qt Core only).

// The file's name in the settings folder.
inline constexpr char kTlsIdentityFile[] = "remote-tls.pem";

// The settings folder the file is kept in: that of the user's ZOL.conf.
inline QString remoteTlsFolder() {
    return QDir::cleanPath(QFile::decodeName(platform::userConfigFolder().c_str())) + QStringLiteral("/Brondel");
}

// The SHA-256 fingerprint of a PEM certificate (the first one in `pem`), as
// upper-case hexadecimal pairs separated by colons; empty when there is none.
inline QString pemCertificateFingerprint(const QByteArray& pem) {
    static const QByteArray begin = QByteArrayLiteral("-----BEGIN CERTIFICATE-----");
    static const QByteArray end = QByteArrayLiteral("-----END CERTIFICATE-----");
    const qsizetype from = pem.indexOf(begin);
    const qsizetype to = from < 0 ? -1 : pem.indexOf(end, from);
    if (to < 0)
        return QString();
    const QByteArray der = QByteArray::fromBase64(pem.mid(from + begin.size(), to - from - begin.size()));
    if (der.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper());
}

// The fingerprint of the certificate kept in `folder`; empty while there is none.
inline QString keptTlsFingerprint(const QString& folder = remoteTlsFolder()) {
    QFile file(folder + QLatin1Char('/') + QLatin1String(kTlsIdentityFile));
    return file.open(QIODevice::ReadOnly) ? pemCertificateFingerprint(file.read(64 * 1024)) : QString();
}

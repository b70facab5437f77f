// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

// The QR code of `text` (libqrencode, error correction level M, 8-bit
// mode) as a black-on-white picture of `scale` pixels per module with the
// four-module quiet zone the standard asks for; a null image when the text
// cannot be encoded.
QImage qrCodeImage(const QString& text, int scale);

// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remotepassword.h"

#include <QRandomGenerator>

QString drawRemotePassword() {
    constexpr int kSize = int(sizeof kRemotePasswordAlphabet) - 1;
    QString password;
    password.reserve(kRemotePasswordLength);
    for (int i = 0; i < kRemotePasswordLength; ++i)
        password += QLatin1Char(kRemotePasswordAlphabet[QRandomGenerator::system()->bounded(kSize)]);
    return password;
}

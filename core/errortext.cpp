// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/errortext.h"

QString errorText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/usertexttr.h"

#include <QCoreApplication>

QString translatedText(const platform::UserText& text) {
    if (text.empty())
        return {};
    const QString form = QCoreApplication::translate("UserText", text.form);
    return QString::fromStdString(platform::filledIn(form.toStdString(), text.arguments));
}

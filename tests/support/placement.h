// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

// Why a window at `seen` is not centred on `centre`; empty when it is, within
// what the frame Qt guesses before a window manager has framed the window
// (offscreen, 10 by 40 pixels) moves it.
//
//     QVERIFY2(notCentredOn(box->geometry(), opener.geometry().center()).isEmpty(), ...);
inline QString notCentredOn(const QRect& seen, const QPoint& centre) {
    if (seen.isValid() && (seen.center() - centre).manhattanLength() <= 60)
        return {};
    return QStringLiteral("centred at %1,%2, not at %3,%4")
        .arg(seen.center().x())
        .arg(seen.center().y())
        .arg(centre.x())
        .arg(centre.y());
}

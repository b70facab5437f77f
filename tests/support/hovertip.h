// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTest>
#include <QToolTip>
#include <QWidget>

// The hint that shows when the mouse rests on `widget` while another window
// of the program is the active one (the tray's windows are seldom active:
// the user only points at them); empty when none shows.
inline QString hintShownOnHover(QWidget* widget) {
    QToolTip::hideText();
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("another window"));
    elsewhere.setGeometry(0, 0, 50, 50);
    elsewhere.show();
    elsewhere.activateWindow();
    if (!QTest::qWaitForWindowActive(&elsewhere) || widget->window()->isActiveWindow())
        return QStringLiteral("(the other window did not become the active one)");
    QTest::mouseMove(widget, widget->rect().center());
    if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000))
        return {};
    const QString text = QToolTip::text();
    QToolTip::hideText();
    return text;
}

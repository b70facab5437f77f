// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QTest>

class QAccessibleInterface;
class QObject;

// What a screen reader says a control is called: its accessible name, else
// the caption of the label that is its buddy, else the title of the group box
// around it. A combo box is the exception: on Linux its name is its current
// text, and it is called by the label it is labelled by.
QString spokenName(QAccessibleInterface* control);
QString spokenName(QObject* control);

// The controls of `window` (a widget or a menu, hidden parts included) that a
// screen reader user reaches or presses: focusable ones, buttons, boxes,
// fields, menu items. Returns one line for each whose spoken name says
// nothing: empty, a glyph (fewer than two letters or digits), the window's
// title or the title of a group box around it.
QStringList unnamedControls(QObject* window);

// Fails the test with the list when a control of `window` says nothing.
#define VERIFY_CONTROLS_NAMED(window)                                                                                  \
    do {                                                                                                               \
        const QStringList unnamed_ = unnamedControls(window);                                                          \
        QVERIFY2(unnamed_.isEmpty(), qPrintable(unnamed_.join(QLatin1Char('\n'))));                                    \
    } while (false)

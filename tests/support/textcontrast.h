// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPalette>
#include <QStringList>

class QWidget;

// A dark colour scheme as a desktop's dark theme gives one: light text on
// dark grey, light links, a blue highlight.
QPalette darkPalette();

// The contrast ratio of two colours as WCAG 2 defines it: 1 (the same
// luminance) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// How far the text of `widget` stands out as it is drawn in its window: the
// ratio between the colour that covers most of it (its background) and the
// drawn colour that stands out most from that one. 1 when nothing shows.
double drawnContrast(QWidget* widget);

// The visible labels, flat buttons, check boxes and radio buttons with a
// caption in `window` whose drawn text stands out from its background by
// less than `minimum` (WCAG's 4.5 for normal text): one line "object name
// "caption": ratio" each.
QStringList faintTexts(QWidget* window, double minimum = 4.5);

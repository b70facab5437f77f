// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QString>

// The battery display's and the power plans' built-in pictures, drawn as
// SVG and rendered at the size and pixel ratio asked for (ui/icons.h), so
// they stay crisp on high-DPI screens and at any tray icon size.

// zolbatimages: image `index` (0..9, see ZolBatImage); a null icon outside.
QIcon zolBatImage(int index);
// The built-in picture of favourite plan `slot` (0..2): a snail, an ostrich,
// a running cheetah; a resource path for QSvgRenderer.
QString planPicturePath(int slot);
// The 16 x 16 triangle glyph of favourite plan `slot`: green, yellow, red.
QIcon planGlyph(int slot);
// The built-in banner shown in place of the battery panel.
QString logoPicturePath();

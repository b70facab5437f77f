// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QString>

#include <functional>

// Icons drawn from SVG files at the size and pixel ratio asked for, so they
// stay crisp on high-DPI screens and at any tray icon size, and the user's
// theme icons.

// Ready pixels of an icon at `size`: 32-bit premultiplied ARGB,
// `size.width()` * 4 bytes a line, or null where there are none at that size.
using PrerenderedPixels = std::function<const uchar*(const QSize& size)>;

// An icon drawn from an SVG file at whatever size is asked for, each size
// once; it offers the sizes tray hosts pick from. At the sizes `prerendered`
// has pixels for, those are shown and the drawing is not read.
QIcon svgIcon(const QString& path, PrerenderedPixels prerendered = {});
// The same offering no sizes, as Qt's own SVG icons do: a window icon is
// then given the window system's usual sizes.
QIcon scalableSvgIcon(const QString& path);
// The user's icon theme's icon `name` where it has one, else `fallback`
// (QIcon::fromTheme), the theme asked only once the icon is first drawn.
QIcon themeIcon(const QString& name, const QIcon& fallback);

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSize>

// The tray icon's battery pictures rendered at build time (prerender.cpp):
// the pixels of battery image `index` at `size`, 32-bit premultiplied ARGB,
// `size.width()` * 4 bytes a line, or null where that size was not rendered.
const uchar* prerenderedBattery(int index, const QSize& size);

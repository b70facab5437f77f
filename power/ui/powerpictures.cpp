// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/ui/powerpictures.h"

#include "power/ui/prerendered.h"
#include "ui/icons.h"

static void initPowerUiResources() {
    Q_INIT_RESOURCE(powerui);
}

namespace {

void ensureResources() {
    static const bool done = (initPowerUiResources(), true);
    (void)done;
}

} // namespace

QIcon zolBatImage(int index) {
    if (index < 0 || index > 9)
        return QIcon();
    ensureResources();
    // At the tray's sizes from the pixels rendered at build time.
    return svgIcon(QStringLiteral(":/battery/%1.svg").arg(index),
                   [index](const QSize& size) { return prerenderedBattery(index, size); });
}

QString planPicturePath(int slot) {
    ensureResources();
    static const char* const names[] = {":/plans/snail.svg", ":/plans/ostrich.svg", ":/plans/cheetah.svg"};
    return QString::fromLatin1(names[qBound(0, slot, 2)]);
}

QIcon planGlyph(int slot) {
    ensureResources();
    static const char* const names[] = {":/plans/triangle-green.svg", ":/plans/triangle-yellow.svg",
                                        ":/plans/triangle-red.svg"};
    return svgIcon(QString::fromLatin1(names[qBound(0, slot, 2)]));
}

QString logoPicturePath() {
    ensureResources();
    return QStringLiteral(":/battery/logo.svg");
}

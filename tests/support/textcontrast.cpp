// SPDX-License-Identifier: GPL-3.0-or-later

#include "textcontrast.h"

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <cmath>

QPalette darkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    dark.setColor(QPalette::LinkVisited, QColor(0xc5, 0x8a, 0xf9));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

namespace {

// https://www.w3.org/TR/WCAG21/#dfn-relative-luminance
double luminance(const QColor& colour) {
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double drawnContrast(QWidget* widget) {
    QWidget* window = widget->window();
    const QImage all = window->grab().toImage();
    const qreal ratio = all.devicePixelRatio();
    const QRect area(widget->mapTo(window, QPoint(0, 0)) * ratio, widget->size() * ratio);
    const QImage image = all.copy(area).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), background = it.key();
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor(background), QColor(it.key())));
    return best;
}

QStringList faintTexts(QWidget* window, double minimum) {
    QStringList faint;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        const auto* label = qobject_cast<QLabel*>(widget);
        // A push button with a panel draws its caption on the style's
        // button colours; a flat one, a check box or a radio button on the
        // background around it.
        const auto* push = qobject_cast<QPushButton*>(widget);
        const auto* button = push && !push->isFlat() ? nullptr : qobject_cast<QAbstractButton*>(widget);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (text.trimmed().isEmpty())
            continue;
        const double ratio = drawnContrast(widget);
        if (ratio < minimum)
            faint << QStringLiteral("%1 \"%2\": %3").arg(widget->objectName(), text).arg(ratio, 0, 'f', 2);
    }
    return faint;
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/icons.h"

#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <utility>

namespace {

// Each size is rendered once and kept as a picture: the drawing is read only
// when a picture of a new size is asked for, and let go again, so that no
// parsed document stays in memory and an icon made but never shown (a menu
// item's fallback) costs nothing. At a size that `prerendered` has pixels
// for, those are shown instead.
class SvgIconEngine : public QIconEngine {
public:
    SvgIconEngine(const QString& path, QList<QSize> sizes, PrerenderedPixels prerendered = {})
        : m_path(path), m_sizes(std::move(sizes)), m_prerendered(std::move(prerendered)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }
    // Asked in device pixels; QIcon gives the result its pixel ratio.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        for (const auto& [rendered, picture] : std::as_const(m_rendered))
            if (rendered == size)
                return picture;
        if (m_prerendered) {
            if (const uchar* pixels = m_prerendered(size)) {
                const QPixmap picture = QPixmap::fromImage(
                    QImage(pixels, size.width(), size.height(), size.width() * 4, QImage::Format_ARGB32_Premultiplied));
                m_rendered.append({size, picture});
                return picture;
            }
        }
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QSvgRenderer renderer(m_path);
        m_invalid = !renderer.isValid();
        if (!m_invalid) {
            QPainter painter(&picture);
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        m_rendered.append({size, picture});
        return picture;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }
    QString key() const override { return QStringLiteral("zolsvg"); }
    QIconEngine* clone() const override { return new SvgIconEngine(m_path, m_sizes, m_prerendered); }
    // Without reading the drawing: a built-in one that is there is valid.
    bool isNull() override { return m_invalid || !QFile::exists(m_path); }

private:
    QString m_path;
    QList<QSize> m_sizes;
    PrerenderedPixels m_prerendered;
    QList<std::pair<QSize, QPixmap>> m_rendered;
    bool m_invalid = false;
};

// QIcon::fromTheme(name, fallback), looked up in the theme only when the icon
// is first drawn or measured: a lookup walks the theme's folders, and the
// menus are built at start-up but shown later, if at all.
class DeferredThemeIconEngine : public QIconEngine {
public:
    DeferredThemeIconEngine(const QString& name, const QIcon& fallback) : m_name(name), m_fallback(fallback) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    QString key() const override { return QStringLiteral("zoltheme"); }
    QIconEngine* clone() const override { return new DeferredThemeIconEngine(*this); }
    // With a fallback there is always something to draw.
    bool isNull() override { return m_fallback.isNull() && icon().isNull(); }

private:
    const QIcon& icon() {
        if (!m_resolved) {
            m_icon = QIcon::fromTheme(m_name, m_fallback);
            m_resolved = true;
        }
        return m_icon;
    }

    QString m_name;
    QIcon m_fallback;
    QIcon m_icon;
    bool m_resolved = false;
};

} // namespace

QIcon themeIcon(const QString& name, const QIcon& fallback) {
    return QIcon(new DeferredThemeIconEngine(name, fallback));
}

QIcon svgIcon(const QString& path, PrerenderedPixels prerendered) {
    // Tray hosts pick among the offered sizes; any size renders sharply.
    return QIcon(new SvgIconEngine(
        path,
        {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(128, 128)},
        std::move(prerendered)));
}

QIcon scalableSvgIcon(const QString& path) {
    return QIcon(new SvgIconEngine(path, {}));
}

#include "power/ui/powerpictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

static void initPowerUiResources() {
    Q_INIT_RESOURCE(powerui);
}

namespace {

void ensureResources() {
    static const bool done = (initPowerUiResources(), true);
    (void)done;
}

class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(const QString& path) : m_path(path), m_renderer(path) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        if (m_renderer.isValid())
            m_renderer.render(painter, rect);
    }
    // Asked in device pixels; QIcon gives the result its pixel ratio.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        if (m_renderer.isValid()) {
            QPainter painter(&pixmap);
            m_renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        return pixmap;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // Tray hosts pick among the offered sizes; any size renders sharply.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32),
                QSize(48, 48), QSize(64, 64), QSize(128, 128)};
    }
    QString key() const override { return QStringLiteral("zolsvg"); }
    QIconEngine* clone() const override { return new SvgIconEngine(m_path); }
    bool isNull() override { return !m_renderer.isValid(); }

private:
    QString m_path;
    QSvgRenderer m_renderer;
};

} // namespace

QIcon svgIcon(const QString& path) {
    ensureResources();
    return QIcon(new SvgIconEngine(path));
}

QIcon zolBatImage(int index) {
    if (index < 0 || index > 9)
        return QIcon();
    return svgIcon(QStringLiteral(":/battery/%1.svg").arg(index));
}

QString planPicturePath(int slot) {
    ensureResources();
    static const char* const names[] = {":/plans/snail.svg", ":/plans/ostrich.svg", ":/plans/cheetah.svg"};
    return QString::fromLatin1(names[qBound(0, slot, 2)]);
}

QIcon planGlyph(int slot) {
    static const char* const names[] = {":/plans/triangle-green.svg", ":/plans/triangle-yellow.svg",
                                        ":/plans/triangle-red.svg"};
    return svgIcon(QString::fromLatin1(names[qBound(0, slot, 2)]));
}

QString logoPicturePath() {
    ensureResources();
    return QStringLiteral(":/battery/logo.svg");
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/picturewidgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// What a screen reader is told a picture is: a picture button is pressed as
// it is clicked; any other is an image.
class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(QWidget* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

    QAccessible::Role role() const override { return button() ? QAccessible::Button : QAccessible::Graphic; }
    QStringList actionNames() const override {
        return pressable() ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // Later, as a button's press is: the click may open a modal dialog,
        // and the screen reader waits for this call's answer.
        if (pressable() && action == pressAction())
            QMetaObject::invokeMethod(static_cast<PictureBox*>(widget()), &PictureBox::clicked, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }

private:
    bool button() const {
        auto* box = qobject_cast<PictureBox*>(widget());
        return box && box->actsAsButton();
    }
    bool pressable() const { return button() && widget()->isEnabled(); }
};

QAccessibleInterface* pictureAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("PictureBox"))
        return new PictureAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

void installPictureAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(pictureAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace

PictureBox::PictureBox(Fit fit, QWidget* parent) : QWidget(parent), m_fit(fit) {
    installPictureAccessible();
}

PictureBox::~PictureBox() = default;

void PictureBox::setActsAsButton(bool button) {
    m_button = button;
    setFocusPolicy(button ? Qt::StrongFocus : Qt::NoFocus);
}

void PictureBox::setBuiltin(const QString& svgPath) {
    m_builtin = svgPath;
    m_rendered = QPixmap();
    update();
}

bool PictureBox::loadPicture(const QString& file) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    m_picture = std::move(image);
    update();
    return true;
}

QRectF PictureBox::target(const QSizeF& size) const {
    const QRectF area(rect());
    if (m_fit == Fit::Stretch || size.isEmpty())
        return area;
    const QSizeF scaled = size.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center().x() - scaled.width() / 2, area.center().y() - scaled.height() / 2, scaled.width(),
                  scaled.height());
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull())
        painter.drawImage(target(QSizeF(m_picture.size())), m_picture);
    else if (!m_builtin.isEmpty())
        painter.drawPixmap(QPointF(0, 0), builtinPicture());
    // As the styles draw a focus frame: only once the keyboard has moved the
    // focus in this window, not after a click. Two pixels wide inside the
    // edge, so it shows on a picture that fills its box.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
}

// The drawing rendered once for the widget's size and pixel ratio, and read
// again only when one of them changes: no parsed document is kept.
const QPixmap& PictureBox::builtinPicture() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (m_rendered.size() == pixels && m_rendered.devicePixelRatio() == ratio)
        return m_rendered;
    m_rendered = QPixmap(pixels);
    m_rendered.setDevicePixelRatio(ratio);
    m_rendered.fill(Qt::transparent);
    QSvgRenderer renderer(m_builtin);
    if (renderer.isValid()) {
        QPainter painter(&m_rendered);
        renderer.render(&painter, target(QSizeF(renderer.defaultSize())));
    }
    return m_rendered;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

bool isButtonPressKey(const QKeyEvent& event) {
    const int key = event.key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
           !(event.modifiers() & ~Qt::KeypadModifier);
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    if (!m_button || !isButtonPressKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        emit clicked();
}

void PictureBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

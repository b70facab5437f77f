// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/ui/imagebox.h"

#include "power/ui/powerpictures.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

QAccessibleInterface* imageBoxAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("ImageBox"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

void installImageBoxAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(imageBoxAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {
    installImageBoxAccessible();
    setAttribute(Qt::WA_TranslucentBackground);
    resize(32, 32);
}

void ImageBox::setImage(int index) {
    if (index == m_index)
        return;
    m_index = index;
    m_icon = index < 0 ? QIcon() : zolBatImage(index);
    update();
}

void ImageBox::paintEvent(QPaintEvent*) {
    if (m_icon.isNull())
        return;
    QPainter painter(this);
    m_icon.paint(&painter, rect());
}

// SPDX-License-Identifier: GPL-3.0-or-later

#include "power/ui/powerplanpanel.h"

#include "power/batterystatus.h"
#include "power/ui/imagebox.h"
#include "power/ui/powerpictures.h"
#include "ui/picturewidgets.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <utility>

PowerPlanPanel::PowerPlanPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panel_pp"));
    resize(501, 156);
    QFont comic(QStringLiteral("Comic Sans MS"));
    comic.setStyleHint(QFont::SansSerif); // its stand-in where it is not installed
    for (int slot = 0; slot < 3; ++slot) {
        const int left = slot * 170;
        const QString n = QString::number(slot + 1);
        planPictures[slot] = new PictureBox(PictureBox::Fit::Proportional, this);
        planPictures[slot]->setObjectName(QStringLiteral("img") + n);
        planPictures[slot]->setGeometry(left, 0, 160, 120);
        planPictures[slot]->setCursor(Qt::PointingHandCursor);
        planPictures[slot]->setActsAsButton(true);
        planPictures[slot]->setBuiltin(planPicturePath(slot));
        connect(planPictures[slot], &PictureBox::clicked, this, [this, slot] { emit planClicked(slot); });

        planMarks[slot] = new ImageBox(this);
        planMarks[slot]->setObjectName(QStringLiteral("chk") + n);
        planMarks[slot]->setGeometry(left + 125, 5, 32, 32);
        // The mark lies on the picture but lets its clicks through.
        planMarks[slot]->setAttribute(Qt::WA_TransparentForMouseEvents);

        planButtons[slot] = new QPushButton(this);
        planButtons[slot]->setObjectName(QStringLiteral("b") + n);
        planButtons[slot]->setGeometry(left, 125, 160, 32);
        planButtons[slot]->setFlat(true);
        planButtons[slot]->setCursor(Qt::PointingHandCursor);
        // The picture above, which does the same, is the keyboard's stop.
        planButtons[slot]->setFocusPolicy(Qt::NoFocus);
        planButtons[slot]->setFont(comic);
        planButtons[slot]->setIcon(planGlyph(slot));
        planButtons[slot]->setIconSize(QSize(16, 16));
        connect(planButtons[slot], &QPushButton::clicked, this, [this, slot] { emit planClicked(slot); });
    }
    const char* const defaults[] = {"Power Saver", "Balanced", "High Performance"};
    for (int slot = 0; slot < 3; ++slot)
        setPlanName(slot, QString::fromLatin1(defaults[slot]));
}

void PowerPlanPanel::setMenuItems(QAction* pm1, QAction* pm2, QAction* pm3) {
    QAction* items[] = {pm1, pm2, pm3};
    for (int slot = 0; slot < 3; ++slot) {
        planMenuItems[slot] = items[slot];
        if (items[slot]) {
            items[slot]->setCheckable(true);
            items[slot]->setIcon(planGlyph(slot));
        }
    }
}

void PowerPlanPanel::bind(PowerPlans& plans) {
    connect(this, &PowerPlanPanel::planClicked, &plans, [&plans](int slot) { plans.switchTo(slot); });
    plans.setControls(this);
    connect(this, &QObject::destroyed, &plans, [&plans] { plans.setControls(nullptr); });
}

namespace {

// What of `name` fits on `button` beside its icon: a longer name would be
// centred and cut on both sides, the plan's triangle with it, so it ends in
// "…" instead.
QString fittingText(const QPushButton& button, const QString& name) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.features = button.isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    option.text = name;
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // The styles put 4 pixels between the icon and the text.
    const int room = contents.width() - (button.icon().isNull() ? 0 : button.iconSize().width() + 4);
    return button.fontMetrics().elidedText(name, Qt::ElideRight, room);
}

} // namespace

void PowerPlanPanel::setPlanName(int slot, const QString& name) {
    QPushButton* button = planButtons[slot];
    if (isVisible()) {
        fitName(slot, name);
    } else {
        // Fitted when the panel shows: the text is measured only once it is
        // to be drawn, and the fonts are loaded then.
        m_pendingNames[slot] = name;
        m_namesPending = true;
        button->setText(name);
        button->setToolTip(QString());
    }
    // The whole name for a screen reader.
    button->setAccessibleName(name);
    planPictures[slot]->setToolTip(name);
    planPictures[slot]->setAccessibleName(name);
    if (planMenuItems[slot])
        planMenuItems[slot]->setText(name);
}

void PowerPlanPanel::fitName(int slot, const QString& name) {
    QPushButton* button = planButtons[slot];
    const QString text = fittingText(*button, name);
    button->setText(text);
    // The whole name as a hint where it is cut.
    button->setToolTip(text == name ? QString() : name);
}

void PowerPlanPanel::fitPendingNames() {
    if (!m_namesPending)
        return;
    m_namesPending = false;
    for (int slot = 0; slot < 3; ++slot)
        if (!m_pendingNames[slot].isNull())
            fitName(slot, std::exchange(m_pendingNames[slot], QString()));
}

bool PowerPlanPanel::event(QEvent* event) {
    // Once the window is shown (its map request sent), not while it is
    // being shown: the window manager frames it meanwhile.
    if (event->type() == QEvent::Show && m_namesPending)
        QMetaObject::invokeMethod(this, &PowerPlanPanel::fitPendingNames, Qt::QueuedConnection);
    return QWidget::event(event);
}

// Should the panel be drawn first, its buttons are drawn after it in the
// same pass, with their fitted names.
void PowerPlanPanel::paintEvent(QPaintEvent* event) {
    fitPendingNames();
    QWidget::paintEvent(event);
}

void PowerPlanPanel::setPlanMark(int slot, bool marked) {
    planMarks[slot]->setImage(marked ? kImgActivePlan : -1);
    // The mark is a picture: a screen reader hears it with the plan's button
    // and picture.
    const QString active = marked ? tr("Active power plan") : QString();
    planButtons[slot]->setAccessibleDescription(active);
    planPictures[slot]->setAccessibleDescription(active);
    if (planMenuItems[slot]) {
        planMenuItems[slot]->setChecked(marked);
        // A checked item shows its tick in place of the triangle.
        planMenuItems[slot]->setIcon(marked ? QIcon() : planGlyph(slot));
    }
}

int loadPlanSkins(PowerPlanPanel& panel, const QDir& folder) {
    int loaded = 0;
    for (int slot = 0; slot < 3; ++slot) {
        const QString file = folder.filePath(QStringLiteral("skin_pp%1.jpg").arg(slot + 1));
        if (QFileInfo::exists(file) && panel.planPictures[slot]->loadPicture(file))
            ++loaded;
    }
    return loaded;
}

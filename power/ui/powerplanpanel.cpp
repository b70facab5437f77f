#include "power/ui/powerplanpanel.h"

#include "power/batterystatus.h"
#include "power/ui/picturewidgets.h"
#include "power/ui/powerpictures.h"

#include <QAction>
#include <QPushButton>

PowerPlanPanel::PowerPlanPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panel_pp"));
    resize(501, 156);
    QFont comic(QStringLiteral("Comic Sans MS"));
    comic.setStyleHint(QFont::SansSerif); // its stand-in where it is not installed
    for (int slot = 0; slot < 3; ++slot) {
        const int left = slot * 170;
        const QString n = QString::number(slot + 1);
        img[slot] = new PictureBox(PictureBox::Fit::Proportional, this);
        img[slot]->setObjectName(QStringLiteral("img") + n);
        img[slot]->setGeometry(left, 0, 160, 120);
        img[slot]->setCursor(Qt::PointingHandCursor);
        img[slot]->setBuiltin(planPicturePath(slot));
        connect(img[slot], &PictureBox::clicked, this, [this, slot] { emit planClicked(slot); });

        chk[slot] = new ImageBox(this);
        chk[slot]->setObjectName(QStringLiteral("chk") + n);
        chk[slot]->setGeometry(left + 125, 5, 32, 32);
        // The mark lies on the picture but lets its clicks through.
        chk[slot]->setAttribute(Qt::WA_TransparentForMouseEvents);

        b[slot] = new QPushButton(this);
        b[slot]->setObjectName(QStringLiteral("b") + n);
        b[slot]->setGeometry(left, 125, 160, 32);
        b[slot]->setFlat(true);
        b[slot]->setCursor(Qt::PointingHandCursor);
        b[slot]->setFont(comic);
        b[slot]->setIcon(planGlyph(slot));
        b[slot]->setIconSize(QSize(16, 16));
        connect(b[slot], &QPushButton::clicked, this, [this, slot] { emit planClicked(slot); });
    }
    const char* const defaults[] = {"Power Saver", "Balanced", "High Performance"};
    for (int slot = 0; slot < 3; ++slot)
        setPlanName(slot, QString::fromLatin1(defaults[slot]));
}

void PowerPlanPanel::setMenuItems(QAction* pm1, QAction* pm2, QAction* pm3) {
    QAction* items[] = {pm1, pm2, pm3};
    for (int slot = 0; slot < 3; ++slot) {
        pm[slot] = items[slot];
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

void PowerPlanPanel::setPlanName(int slot, const QString& name) {
    b[slot]->setText(name);
    img[slot]->setToolTip(name);
    if (pm[slot])
        pm[slot]->setText(name);
}

void PowerPlanPanel::setPlanMark(int slot, bool marked) {
    chk[slot]->setImage(marked ? kImgActivePlan : -1);
    if (pm[slot]) {
        pm[slot]->setChecked(marked);
        // A checked item shows its tick in place of the triangle.
        pm[slot]->setIcon(marked ? QIcon() : planGlyph(slot));
    }
}

int loadPlanSkins(PowerPlanPanel& panel, const QDir& folder) {
    int loaded = 0;
    for (int slot = 0; slot < 3; ++slot) {
        const QString file = folder.filePath(QStringLiteral("skin_pp%1.jpg").arg(slot + 1));
        if (QFileInfo::exists(file) && panel.img[slot]->loadPicture(file))
            ++loaded;
    }
    return loaded;
}

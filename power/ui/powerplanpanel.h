// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "power/powerplans.h"

#include <QDir>
#include <QPointer>
#include <QWidget>

class ImageBox;
class PictureBox;
class QAction;
class QPushButton;

// planPanel, the three favourite plans at the top of the main window
// (501 x 156): pictures img1..img3 with their check marks chk1..chk3 and
// buttons b1..b3. It also names and marks the power menu's items pm1..pm3
// once they are given to it (their clicks are the menu owner's to route).
class PowerPlanPanel : public QWidget, public PowerPlanControls {
    Q_OBJECT
public:
    explicit PowerPlanPanel(QWidget* parent = nullptr);

    // The power menu's plan items; each may be null.
    void setMenuItems(QAction* pm1, QAction* pm2, QAction* pm3);
    // Clicks on the buttons and the pictures switch plans; the panel becomes
    // the plans' controls.
    void bind(PowerPlans& plans);

    void setPlanName(int slot, const QString& name) override;
    void setPlanMark(int slot, bool marked) override;

    PictureBox* planPictures[3];        // (img1..img3)
    ImageBox* planMarks[3];             // (chk1..chk3)
    QPushButton* planButtons[3];        // (b1..b3)
    QPointer<QAction> planMenuItems[3]; // the power menu's (pm1..pm3)

signals:
    // b1..b3 or img1..img3.
    void planClicked(int slot);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Cuts the names given while the panel was hidden to their buttons.
    void fitPendingNames();
    // Shows `name` on the button of `slot`, cut to fit it.
    void fitName(int slot, const QString& name);

    // Names not yet fitted to their buttons: measuring text loads the
    // fonts, which a hidden panel does not need yet.
    QString m_pendingNames[3];
    bool m_namesPending = false;
};

// "skin_pp1.jpg".."skin_pp3.jpg" from `folder` in place of the built-in
// pictures; a missing or unreadable file keeps the built-in one. Returns how
// many were loaded.
int loadPlanSkins(PowerPlanPanel& panel, const QDir& folder);

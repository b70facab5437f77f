// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/aboutdialog.h"

#include "ui/icons.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef ZOL_VERSION
#define ZOL_VERSION "0.0"
#endif

QString programVersion() {
    return QStringLiteral(ZOL_VERSION);
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutform"));
    setWindowTitle(tr("About Quellwatt"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    imageLabel = new QLabel(this);
    imageLabel->setPixmap(scalableSvgIcon(QStringLiteral(":/zol/main/quellwatt.svg")).pixmap(64, 64));
    nameLabel = new QLabel(QStringLiteral("<b>Quellwatt</b>"), this);
    QFont big = nameLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    nameLabel->setFont(big);
    versionLabel = new QLabel(tr("Version ") + programVersion(), this);
    descriptionLabel = new QLabel(tr("Power control from the notification area: shutdown, restart, logoff, "
                                     "sleep and hibernation, screen lock and screen saver, favourite power "
                                     "plans, a battery display, a timer for any command, a CPU idle meter, "
                                     "screenshots, hot keys and a remote-control web page."),
                                  this);
    descriptionLabel->setWordWrap(true);
    licenseLabel = new QLabel(tr("Free software under the GNU General Public License, version 3 or later "
                                 "(GPL-3.0-or-later), with no warranty."),
                              this);
    licenseLabel->setWordWrap(true);
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(nameLabel);
    text->addWidget(versionLabel);
    text->addSpacing(8);
    text->addWidget(descriptionLabel);
    text->addSpacing(8);
    text->addWidget(licenseLabel);
    auto* top = new QHBoxLayout;
    top->addWidget(imageLabel, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    setFixedWidth(420);
    // A fixed width alone keeps the height of the text on one line: the
    // wrapped description needs the height it takes at that width.
    setFixedHeight(heightForWidth(420));
}

#include "app/aboutdialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef ZOL_VERSION
#define ZOL_VERSION "0.0"
#endif

QString zolversion() {
    return QStringLiteral(ZOL_VERSION);
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutform"));
    setWindowTitle(QStringLiteral("About Quellwatt"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    limage = new QLabel(this);
    limage->setPixmap(QIcon(QStringLiteral(":/zol/main/quellwatt.svg")).pixmap(64, 64));
    lname = new QLabel(QStringLiteral("<b>Quellwatt</b>"), this);
    QFont big = lname->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    lname->setFont(big);
    lversion = new QLabel(QStringLiteral("Version ") + zolversion(), this);
    ldescription = new QLabel(QStringLiteral("Power control from the notification area: shutdown, restart, logoff, "
                                             "sleep and hibernation, screen lock and screen saver, favourite power "
                                             "plans, a battery display, a timer for any command, a CPU idle meter, "
                                             "screenshots, hot keys and a remote-control web page."),
                              this);
    ldescription->setWordWrap(true);
    bclose = new QPushButton(QStringLiteral("Close"), this);
    bclose->setDefault(true);
    connect(bclose, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(lname);
    text->addWidget(lversion);
    text->addSpacing(8);
    text->addWidget(ldescription);
    auto* top = new QHBoxLayout;
    top->addWidget(limage, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bclose);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    setFixedWidth(420);
    // A fixed width alone keeps the height of the text on one line: the
    // wrapped description needs the height it takes at that width.
    setFixedHeight(heightForWidth(420));
}

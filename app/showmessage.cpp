// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/uientry.h"

#include "app/applicationidentity.h"
#include "app/translations.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QStyle>
#include <memory>

namespace {

// The window manager draws the title with the window's icon and buttons
// beside it: a box sized to a short text alone cuts its title off.
constexpr int kTitleBarRoom = 160;

void widenForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

int zol_ui_showmessage(int argc, char** argv, const char* text) {
    std::unique_ptr<QApplication> app;
    if (!qApp)
        app = std::make_unique<QApplication>(argc, argv);
    setApplicationIdentity();
    // The box's OK button in the user's language (the text is the caller's).
    if (app)
        loadTranslations();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quellwatt"), QString::fromUtf8(text), QMessageBox::Ok);
    widenForTitle(box);
    box.exec();
    return 0;
}

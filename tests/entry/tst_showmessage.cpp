// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_entry.h"

#include "app/uientry.h"
#include "tests/support/testrunner.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

void TestShowMessage::showsPlainBox() {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QStringList buttons;
    int width = 0, titleWidth = 0;
    bool hasIcon = false;
    // The box is modal: look at it from inside its own loop, then press OK.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(title);
        hasIcon = !box->windowIcon().isNull();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text().remove(u'&');
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(20);
    char name[] = "zol";
    char* argv[] = {name, nullptr};
    QCOMPARE(zol_ui_showmessage(1, argv, " Hello, World!"), 0);
    QCOMPARE(text, QStringLiteral(" Hello, World!"));
    QCOMPARE(title, QStringLiteral("Quellwatt"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, QStringList{"OK"});
    // Known to the desktop as the tray program is (the X window class is the
    // application name), with its icon, and wide enough for the window
    // manager to show the title beside the icon and the buttons.
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Quellwatt"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("quellwatt"));
    QVERIFY(hasIcon);
    QVERIFY2(width >= titleWidth + 120,
             qPrintable(QStringLiteral("%1 px for a title of %2 px").arg(width).arg(titleWidth)));
}

static RegisterTest<TestShowMessage> registered;
